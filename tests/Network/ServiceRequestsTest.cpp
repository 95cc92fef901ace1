/*
 * Builds the edit, create and delete parameters for services in memory and checks them without
 * sending anything. The edit test runs ten senders against two countries and two record classes,
 * forty builds in all, and derives the expected key list from the full one by taking keys away.
 * The other test checks the order of the create parameters and that delete picks its path by the
 * record's class. In both tests a clinic model, which is no service record, yields no request.
 */
#include "Models/Clinic/ClinicModel.h"
#include "Network/ServiceCreateRequest.h"
#include "Network/ServiceDeleteRequest.h"
#include "Network/ServiceEditRequest.h"

#include <gtest/gtest.h>

namespace {

// Both record classes have these members under the same names, so one template can give either of
// them the same values.
template <class Record> Record serviceRecord(const QString& country)
{
    Record s;
    s.id = 7001;
    s.price = 30;
    s.show = 1;
    s.publish = 15;
    s.online = 2;
    s.country = country;
    s.province = QStringLiteral("北京市");
    s.service_name = QStringLiteral("图文咨询");
    // No picture: `images` stays a null text, as a record made in the app has it.
    return s;
}

// The order counts: QStringList compares element by element, so a key sent in another place fails
// as surely as a missing one.
const QStringList kAllFields { "access_token", "id", "price", "times", "country", "province", "city", "district",
    "address", "longitude", "latitude", "descriptions", "images", "show", "publish", "unit", "service_avatar",
    "service_name", "online" };

// Every sender saves every field, a missing text as an empty one, and sends `country` by its own
// rule; a clinic's own service goes to the clinic's path with the same fields.
TEST(ServiceEditRequest, EachSenderWithEitherRecord)
{
    using Sender = ServiceEditRequest::Sender;
    // withEmptyCountry tells whether the country key is sent when the record has no country,
    // withCountry whether it is sent for "CN". PriceAndName sends it in the second case,
    // PriceAndUnit in both, OnlineSwitch in neither.
    const struct {
        Sender sender;
        bool withEmptyCountry;
        bool withCountry;
    } senders[] = {
        { Sender::PriceAndName, false, true },
        { Sender::PriceAndUnit, true, true },
        { Sender::ServiceTime, false, true },
        { Sender::Description, false, true },
        { Sender::CustomPicture, true, true },
        { Sender::OnlineSwitch, false, false },
        { Sender::Audit, false, false },
        { Sender::MapPicker, false, false },
        { Sender::AddressForm, true, true },
        { Sender::PinEditor, false, false },
    };
    const std::optional<QVariant> token = QVariant(QStringLiteral("token-1"));
    for (const auto& s : senders) {
        for (const QString& country : { QString(), QStringLiteral("CN") }) {
            const bool expectCountry = country.isEmpty() ? s.withEmptyCountry : s.withCountry;
            const DocSevListModel doctors = serviceRecord<DocSevListModel>(country);
            const ClinicServeModel clinics = serviceRecord<ClinicServeModel>(country);
            // The table points at the two records above, which live until the end of this loop
            // pass.
            const struct {
                const char* kind;
                const BaseInfo* record;
                QString path;
                const RecordClass* answer;
            } records[] = {
                { "doctor's", &doctors, "/api/doctor/service/edit", RecordClass::of<DocSevListModel>() },
                { "clinic's", &clinics, "/api/clinic/service/edit", RecordClass::of<ClinicServeModel>() },
            };
            for (const auto& r : records) {
                SCOPED_TRACE(testing::Message()
                    << int(s.sender) << " " << r.kind << " country '" << country.toStdString() << "'");
                const std::optional<ServiceEditRequest::Save> save
                    = ServiceEditRequest::build(s.sender, *r.record, token);
                ASSERT_TRUE(save);
                EXPECT_EQ(save->path, r.path);
                EXPECT_EQ(save->answerClass, r.answer);
                const RequestParams& p = save->params;
                // removeAll() keeps the order of what remains. PinEditor has no country in either
                // case and loses three more keys, so 15 of the 19 are left.
                QStringList expected = kAllFields;
                if (!expectCountry)
                    expected.removeAll("country");
                if (s.sender == Sender::PinEditor)
                    for (const char* key : { "unit", "service_avatar", "service_name" })
                        expected.removeAll(QString::fromLatin1(key));
                QStringList keys;
                for (const RequestParams::Pair& pair : p.pairs())
                    keys << pair.first;
                EXPECT_EQ(keys, expected);
                // A null country that is sent still has its key, with an empty text: the key list
                // above proves the one, this check the other.
                if (expectCountry) {
                    EXPECT_EQ(RequestParams::textOf(p.value("country")), country);
                }
                // The ampersands on both sides show that the key is written with an empty value
                // between its neighbours, although images is null in the record.
                EXPECT_TRUE(p.formEncoded().contains("&images=&"));
                EXPECT_EQ(RequestParams::textOf(p.value("id")), "7001");
                EXPECT_EQ(RequestParams::textOf(p.value("publish")), "15");
                EXPECT_EQ(RequestParams::textOf(p.value("online")), "2");
            }
        }
    }
    // Anything but a service record has no save.
    EXPECT_FALSE(ServiceEditRequest::build(Sender::Audit, ClinicModel(), token));
}

TEST(ServiceRequests, CreateAndDeleteByRecord)
{
    const std::optional<QVariant> token = QVariant(QStringLiteral("token-1"));
    const RequestParams create = ServiceCreateRequest::params(token, "101", "301", "0");
    QStringList pairs;
    for (const RequestParams::Pair& pair : create.pairs())
        pairs << pair.first + "=" + RequestParams::textOf(pair.second);
    // Joined as key=value, the pairs show names, values and order in one comparison.
    EXPECT_EQ(pairs, QStringList({ "access_token=token-1", "doctor_id=101", "clinic_id=301", "service_id=0" }));

    DocSevListModel doctors;
    doctors.id = 7001;
    ClinicServeModel clinics;
    clinics.id = 8001;
    // The two ids differ, so a request that took its id from the wrong record would show.
    const auto doctorDelete = ServiceDeleteRequest::build(doctors, token);
    const auto clinicDelete = ServiceDeleteRequest::build(clinics, token);
    ASSERT_TRUE(doctorDelete && clinicDelete);
    EXPECT_EQ(doctorDelete->path, "/api/doctor/service/delete");
    EXPECT_EQ(RequestParams::textOf(doctorDelete->params.value("id")), "7001");
    EXPECT_EQ(clinicDelete->path, "/api/clinic/service/delete");
    EXPECT_EQ(RequestParams::textOf(clinicDelete->params.value("id")), "8001");
    EXPECT_FALSE(ServiceDeleteRequest::build(ClinicModel(), token));
}

} // namespace
