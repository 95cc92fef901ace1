/*
 * Maps JSON literals into order records and checks which fields receive which values. Each test
 * parses text with Qt, hands the result to BaseInfo's mapping with the RecordClass of the wanted
 * type, and casts the generic result back to that type. The checks cover nested records, null
 * texts, missing lines, list answers and integers too wide for a double or a 32-bit int.
 */
#include "Models/Orders/OrderModel.h"
#include "Models/Orders/ScreeningModel.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Text that does not parse gives an empty object instead of an error, so a typo in a literal shows
// up as failed field checks.
QJsonObject parseOrder(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The class passed to the mapping and the type of the cast must agree. The shared pointer can be
// empty, so the tests assert it before reading fields.
std::shared_ptr<OrderModel> order(const char* json)
{
    return record_cast<OrderModel>(BaseInfo::getIdentyInfoByJSONModel(parseOrder(json), RecordClass::of<OrderModel>()));
}

// An order as the list endpoints send it: its lines with their detail, doctor and referral, the member,
// the reviews and the messages reach the records under their own keys.
TEST(OrderRecords, NestedRecordsMapUnderTheirKeys)
{
    const auto o = order(R"({
        "id": "201612170001", "amount": 200, "messagecount": 2, "user_id": 9007199254740993,
        "user": {"realname": "王芳", "mobile": "13911112222", "sex": "0", "easemobusername": "mem_1"},
        "service_comment": {"doctor_service_id": 55, "star": 4},
        "order_item": [{
            "id": 7, "order_id": "201612170001", "type": 5, "status": 2, "price": 99.9, "unit": "次",
            "doctor": {"id": 101, "realname": "李明"},
            "referral": {"target_doctor_id": 103, "patient": {"realname": "赵强", "sex": 1,
                         "symptom": {"img_hrefs": "a.png,b.png"}}},
            "appointment": {"doctor_servcie_id": 42, "doctor_service_id": 43, "talk_time": "75",
                            "tenant": {"name": "国大药房"}, "patient": {"name": "赵强", "age": 31},
                            "advice": {"doctor_advice": "多喝水", "doctor_prescription": [{"name": "布洛芬", "number": "1"}]},
                            "clinic": {"id": 301, "name": "朝阳社区诊所"}}
        }, {"id": 8, "type": 1}],
        "common_message": [{"id": 4294967297, "type": 5, "content": "您好"}],
        "advice_message": []
    })");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->id, "201612170001");
    // 9007199254740993 is 2^53 + 1; passing through a double would round it to 9007199254740992.
    EXPECT_EQ(o->user_id, 9007199254740993LL);
    EXPECT_EQ(o->user.realname, "王芳");
    EXPECT_EQ(o->user.sex, "0");
    EXPECT_EQ(o->service_comment.doctor_service_id, 55);
    // Stops the test on a wrong count, since firstItem() is dereferenced next and is null for an
    // order without lines.
    ASSERT_EQ(o->order_item.size(), 2);
    const Order_item& item = *o->firstItem();
    EXPECT_EQ(item.type, 5);
    EXPECT_DOUBLE_EQ(item.price, 99.9);
    EXPECT_EQ(item.doctor.realname, "李明");
    EXPECT_EQ(item.referral.target_doctor_id, 103);
    EXPECT_EQ(item.referral.patient.symptom.img_hrefs, "a.png,b.png");
    EXPECT_EQ(item.referral.patient.sex, 1);
    // Inside a detail only the service's own spelling is read.
    EXPECT_EQ(item.appointment.doctor_servcie_id, 42);
    EXPECT_EQ(item.appointment.talk_time, "75");
    EXPECT_EQ(item.appointment.tenant.name, "国大药房");
    EXPECT_EQ(item.appointment.patient.age, 31);
    EXPECT_EQ(item.appointment.clinic.name, "朝阳社区诊所");
    ASSERT_EQ(item.appointment.advice.doctor_prescription.size(), 1);
    EXPECT_EQ(item.appointment.advice.doctor_prescription[0].name, "布洛芬");
    ASSERT_EQ(o->common_message.size(), 1);
    // 4294967297 is 2^32 + 1 and would shrink to 1 in a 32-bit field.
    EXPECT_EQ(o->common_message[0].id, 4294967297LL);
    EXPECT_EQ(o->order_item[1].type, 1);
}

// Only the order itself is cleaned: its null texts read empty, while a nested record keeps "null"
// (and an absent text stays absent), which the rows test for.
TEST(OrderRecords, OnlyTheTopLevelRecordIsCleaned)
{
    const auto o = order(R"({"id": null, "title": "null", "user": {"realname": "null", "mobile": null},
                             "order_item": [{"service_name": "null"}]})");
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->id.isEmpty());
    EXPECT_TRUE(o->title.isEmpty());
    // created_at is not in the JSON, so an absent text is tested alongside the JSON null and the
    // "null" text.
    EXPECT_TRUE(o->created_at.isEmpty());
    EXPECT_EQ(o->user.realname, "null");
    EXPECT_TRUE(o->user.mobile.isNull() || o->user.mobile.isEmpty());
    EXPECT_EQ(o->order_item[0].service_name, "null");
}

TEST(OrderRecords, AnOrderWithoutLinesHasNoFirstLine)
{
    // An empty array and a missing key must both end in a null pointer, which a caller has to test
    // before using the line.
    for (const char* json : { R"({"id": "1", "order_item": []})", R"({"id": "2"})" }) {
        SCOPED_TRACE(json);
        const auto o = order(json);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->firstItem(), nullptr);
    }
}

TEST(OrderRecords, AListAnswerMapsEveryOrderInOrderSkippingWhatIsNoObject)
{
    // The 3 between the two objects leaves no gap and no empty record: b moves up to index 1.
    const QJsonArray list = QJsonDocument::fromJson(R"([{"id": "a"}, 3, {"id": "b"}])").array();
    const auto orders = records_cast<OrderModel>(BaseInfo::getListByJSONModel(list, RecordClass::of<OrderModel>()));
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0]->id, "a");
    EXPECT_EQ(orders[1]->id, "b");
}

TEST(OrderRecords, AFilterEntryKeepsItsWholeId)
{
    // 4294967296123 lies above the 32-bit range, and the text "1" has to be converted because type
    // is numeric.
    const auto entry = record_cast<ScreeningModel>(BaseInfo::getIdentyInfoByJSONModel(
        parseOrder(R"({"id": 4294967296123, "name": "陈静", "type": "1"})"), RecordClass::of<ScreeningModel>()));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, 4294967296123LL);
    EXPECT_EQ(entry->type, 1);
    EXPECT_EQ(entry->name, "陈静");
}

} // namespace
