/*
 * Exercises the address form, where country, province, city and district are chosen from pickers
 * and the street address is typed, and the bundled area list behind those pickers. Cases open the
 * form with a clinic, a service or both, tap rows through the table's selection handler, and
 * compare addressArr and dataList, which hold the row values and row titles. Opening a picker
 * applies its preselected row at once and clears the levels below, so merely opening one can
 * change the address. Saving is checked through the messages, the requests recorded by the fake
 * server and the notification posted afterwards. The last cases cover the exchange of records with
 * the pin editor and the layout of the area list.
 */
#include "Controllers/Map/AddLocationController.h"
#include "Controllers/Map/ClinicLocationVC.h"
#include "Controllers/Map/LocationCell.h"
#include "MapFixture.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/PickerView.h"

#include <QTest>

namespace {

// A complete address whose names are in the area list, so it passes the form's checks as it is.
// Cases clear or replace one field to get the failure they need.
ClinicModel chaoyangClinic()
{
    ClinicModel c;
    c.id = 7;
    c.country = QStringLiteral("中国");
    c.province = QStringLiteral("北京市");
    c.city = QStringLiteral("北京市");
    c.district = QStringLiteral("朝阳区");
    c.address = QStringLiteral("望京街9号");
    return c;
}

class AddressFormTest : public MapScreenTest {
protected:
    // Gives the form its flag and records before the push, so they are there when it builds its
    // rows. An empty optional means the form has no record of that kind.
    ClinicLocationVC* open(const std::optional<ClinicModel>& clinic, const std::optional<DocSevListModel>& service = {},
        const QString& flag = {})
    {
        auto* form = new ClinicLocationVC;
        form->setOrderDiagnoseFlag(flag);
        form->setClinicModel(clinic);
        form->setDocServiceModel(service);
        push(form);
        return form;
    }
    // Section 0 holds the region rows, section 1 the typed address and section 2 the map row. The
    // cast is unchecked, so the index must name a row that the table currently has a cell for.
    LocationCell* cell(ClinicLocationVC* form, int section, int row)
    {
        return static_cast<LocationCell*>(form->baseTable()->cellForRowAtIndexPath({ section, row }));
    }
    // Calls the selection handler directly instead of clicking, then waits for the picker to slide
    // in. It also serves rows that only answer with a message and open no picker.
    void tapRow(ClinicLocationVC* form, int row)
    {
        form->didSelectRowAtIndexPath(form->baseTable(), { 0, row });
        finishAnimation(ClinicLocationVC::kPickerMs);
    }
    void closePicker(ClinicLocationVC* form)
    {
        ASSERT_NE(form->pickBgView(), nullptr) << form->pickerView();
        // A point near the top of the backdrop, clear of the picker at the bottom, so that the
        // touch dismisses it without turning the wheel.
        const QPoint top = form->pickBgView()->mapTo(window, QPoint(100, 100));
        press(top);
        release(top);
        settle(ClinicLocationVC::kPickerMs * 2);
        // Handles events still queued after the closing animation, so that a caller can then find
        // pickBgView null.
        harness::processEvents();
    }
    // Sets the same status for both endpoints. The clinic answer carries an address that no case
    // types, which shows whether an announced record was taken from the answer or from the form.
    void saveWith(int status)
    {
        server().on(QStringLiteral("/api/clinic/edit"),
            standin::Answer::envelope(QJsonObject { { "id", 7 }, { "address", "已保存" } }, status));
        server().on(QStringLiteral("/api/doctor/service/edit"),
            standin::Answer::envelope(QJsonObject { { "id", 41 } }, status));
    }
};

TEST_F(AddressFormTest, AFullChineseAddressOpensWithFourRowsAndThePickersPreselectIt)
{
    ClinicLocationVC* form = open(chaoyangClinic());
    EXPECT_EQ(form->dataList(), (QStringList { "选择国别", "省", "市", "区" }));
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "北京市", "北京市", "朝阳区" }));
    EXPECT_EQ(cell(form, 0, 3)->cityLab()->text(), QStringLiteral("朝阳区"));
    EXPECT_EQ(cell(form, 0, 3)->titleLab()->text(), QStringLiteral("区"));
    EXPECT_EQ(cell(form, 1, 0)->textF()->text(), QStringLiteral("望京街9号"));
    EXPECT_TRUE(cell(form, 1, 0)->titleLab()->isHidden());
    EXPECT_EQ(cell(form, 2, 0)->titleLab()->text(), QStringLiteral("地图坐标"));
    EXPECT_TRUE(cell(form, 2, 0)->cityLab()->isHidden());

    // The district picker preselects 朝阳区 and applies it at once: nothing changes.
    tapRow(form, 3);
    ASSERT_NE(form->pickerView(), nullptr);
    EXPECT_EQ(form->pickerView()->titles().value(form->pickerView()->selectedRow()), QStringLiteral("朝阳区"));
    // The open picker's bottom edge lies at y 667, the lower end of the screen.
    EXPECT_EQ(form->pickerView()->y(), 667 - ClinicLocationVC::kPickerHeight);
    harness::screenshot(window, QStringLiteral("address_form_picker"));
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "北京市", "北京市", "朝阳区" }));
    closePicker(form);
    EXPECT_EQ(form->pickBgView(), nullptr);

    // The province picker empties city and district; the city picker empties the district.
    tapRow(form, 2);
    // Nothing was picked here: opening the city picker applied 北京市 again, and that alone cleared
    // the district. Opening the province picker below clears the city in the same way.
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "北京市", "北京市", "" }));
    closePicker(form);
    tapRow(form, 1);
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "北京市", "", "" }));
    // A pick on the wheel: one row down is 天津市.
    QTest::mouseClick(form->pickerView(), Qt::LeftButton, {}, QPoint(100, ClinicLocationVC::kPickerHeight / 2 + 30));
    // The pick reaches the address only after the wheel has come to rest.
    finishAnimation(platform::PickerView::kSettleMs);
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "天津市", "", "" }));
    closePicker(form);
}

TEST_F(AddressFormTest, TheCountryPickerKeepsTheAddressUnlessTheCountryChanges)
{
    ClinicLocationVC* form = open(chaoyangClinic());
    tapRow(form, 0);
    // Applying the same country again clears the three regions but leaves the typed address in the
    // record. Only the move to 海外 below empties that too.
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "", "", "" }));
    EXPECT_EQ(form->clinicModel()->address, QStringLiteral("望京街9号"));
    QTest::mouseClick(form->pickerView(), Qt::LeftButton, {}, QPoint(100, ClinicLocationVC::kPickerHeight / 2 + 30));
    finishAnimation(platform::PickerView::kSettleMs);
    // A country without regions shrinks the values and the titles together to a single row.
    EXPECT_EQ(form->addressArr(), QStringList { "海外" });
    EXPECT_EQ(form->dataList(), QStringList { "选择国别" });
    EXPECT_TRUE(form->clinicModel()->address.isEmpty());
}

TEST_F(AddressFormTest, WithoutACountryEverythingAsksForOne)
{
    ClinicModel clinic;
    clinic.address = QStringLiteral("某地");
    ClinicLocationVC* form = open(clinic);
    EXPECT_EQ(form->addressArr(), (QStringList { "", "", "", "" }));
    form->saveInfo();
    EXPECT_TRUE(showsText(QStringLiteral("请选择国别")));
    // The tap below must bring up the same text, so the first message has to be gone or it would
    // satisfy that check.
    settle(3000);
    tapRow(form, 1);
    EXPECT_TRUE(showsText(QStringLiteral("请选择国别")));
    // With no country chosen, the province row only shows the message and opens no picker.
    EXPECT_EQ(form->pickerView(), nullptr);
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/clinic/edit").isEmpty());
}

TEST_F(AddressFormTest, AnOverseasServiceIsSavedWithEmptyRegionsEvenUnderReview)
{
    saveWith(200);
    DocSevListModel service;
    service.id = 41;
    service.country = QStringLiteral("海外");
    service.province = QStringLiteral("加州");
    service.address = QStringLiteral("1 Infinite Loop");
    // The same value stops a clinic from being saved in the next case. A service is sent with it
    // unchanged.
    service.publish = 5;
    BaseInfoPtr announced;
    platform::Services::notifications().addObserver(QStringLiteral("changedDocService"), window,
        [&](const platform::Notification& n) { announced = n.object.value<BaseInfoPtr>(); });
    ClinicLocationVC* form = open(std::nullopt, service, QStringLiteral("orderDiagnose"));
    EXPECT_EQ(form->dataList(), QStringList { "选择国别" });
    form->saveInfo();
    ASSERT_TRUE(harness::waitUntil([&] { return announced != nullptr; }));
    // Compared in sending order. The pin editor posts to the same path with a shorter list,
    // without country, unit, service_avatar and service_name.
    EXPECT_EQ(keysSentTo("/api/doctor/service/edit"),
        (QStringList { "access_token", "id", "price", "times", "country", "province", "city", "district", "address",
            "longitude", "latitude", "descriptions", "images", "show", "publish", "unit", "service_avatar",
            "service_name", "online" }));
    const standin::RecordedRequest sent = server().requestsTo("/api/doctor/service/edit").last();
    EXPECT_EQ(sent.field("country"), QStringLiteral("海外"));
    // Both halves are needed: the field must be present and empty, so the stored 加州 is neither
    // sent nor simply left out.
    EXPECT_TRUE(sent.has("province") && sent.field("province").isEmpty());
    EXPECT_EQ(sent.field("publish"), QStringLiteral("5"));
    EXPECT_TRUE(showsText(QStringLiteral("操作成功")));
    // After a successful save the form stays briefly with its message and then leaves. The
    // transition has to finish before the top controller is read.
    settle(1000);
    nav->finishTransition();
    EXPECT_NE(nav->topViewController(), form);
}

TEST_F(AddressFormTest, AClinicUnderReviewOrApprovedIsNotSaved)
{
    // The server would accept a save, so the empty request list at the end shows that the form
    // itself held both of them back.
    saveWith(200);
    for (const auto& [publish, message] :
        { std::pair { 5, "您的资料正在审核中，当前无法修改" }, std::pair { 15, "您的资料审核通过，当前无法修改" } }) {
        ClinicModel clinic = chaoyangClinic();
        clinic.publish = publish;
        ClinicLocationVC* form = open(clinic);
        form->saveInfo();
        EXPECT_TRUE(showsText(QString::fromUtf8(message)));
        // Clears the message of this state before the next form is opened on top.
        settle(2000);
    }
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/clinic/edit").isEmpty());
}

TEST_F(AddressFormTest, TheTypedAddressIsSentWithClinicIdLast)
{
    saveWith(200);
    BaseInfoPtr announced;
    platform::Services::notifications().addObserver(QStringLiteral("changedClinicInfo"), window,
        [&](const platform::Notification& n) { announced = n.object.value<BaseInfoPtr>(); });
    ClinicLocationVC* form = open(chaoyangClinic());
    QLineEdit* field = cell(form, 1, 0)->textF();
    field->setFocus();
    // Selecting the old text makes the typed one replace 望京街9号 instead of being added to it.
    field->selectAll();
    typeChinese(field, QStringLiteral("望京街10号"));
    form->saveInfo();
    ASSERT_TRUE(harness::waitUntil([&] { return announced != nullptr; }));
    EXPECT_EQ(keysSentTo("/api/clinic/edit"),
        (QStringList { "access_token", "avatar", "name", "phone", "descriptions", "physical", "country", "province",
            "city", "latitude", "longitude", "district", "address", "enabled", "project", "publish", "clinic_id" }));
    const standin::RecordedRequest sent = server().requestsTo("/api/clinic/edit").last();
    EXPECT_EQ(sent.field("address"), QStringLiteral("望京街10号"));
    EXPECT_EQ(sent.field("district"), QStringLiteral("朝阳区"));
    EXPECT_EQ(sent.field("clinic_id"), QStringLiteral("7"));
    // The announced record carries the address from the server's answer, not the 望京街10号 that was
    // typed and sent.
    EXPECT_EQ(record_cast<ClinicModel>(announced)->address, QStringLiteral("已保存"));
}

TEST_F(AddressFormTest, ARefusedSaveStaysAndTheMissingPartsAreNamedInOrder)
{
    // Only the third form, with its complete address, gets as far as this failing answer. The
    // first two are stopped by the form's own checks.
    saveWith(500);
    ClinicModel clinic = chaoyangClinic();
    clinic.district.clear();
    ClinicLocationVC* form = open(clinic);
    form->saveInfo();
    EXPECT_TRUE(showsText(QStringLiteral("请选择区")));
    settle(3000);
    ClinicModel full = chaoyangClinic();
    full.address.clear();
    form = open(full);
    form->saveInfo();
    EXPECT_TRUE(showsText(QStringLiteral("详细地址不能为空")));
    settle(3000);
    form = open(chaoyangClinic());
    form->saveInfo();
    // This message depends on the server's answer, so it has to be waited for, unlike the ones
    // above that appear as soon as saveInfo runs.
    ASSERT_TRUE(harness::waitUntil([&] { return showsText(QStringLiteral("网络过慢，请稍候重试")); }));
    // Longer than the second after which a successful save has left the screen, so a form that
    // wrongly closed would be noticed.
    settle(2000);
    EXPECT_EQ(nav->topViewController(), form);
}

TEST_F(AddressFormTest, NamesTheListLacksCountAsUnchosenAndAnEmptyPickerIsHarmless)
{
    ClinicModel clinic = chaoyangClinic();
    clinic.city = QStringLiteral("不存在市");
    ClinicLocationVC* form = open(clinic);
    // An unknown name empties its own level and those below it. 朝阳区 is dropped although it is a
    // real district, because there is no matching city to look it up in, while the province above
    // stays.
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "北京市", "", "" }));
    tapRow(form, 3);
    EXPECT_TRUE(showsText(QStringLiteral("请选择市")));

    ClinicModel unknown = chaoyangClinic();
    unknown.province = QStringLiteral("火星省");
    form = open(unknown);
    // One level higher, the unknown province takes city and district with it and leaves only the
    // country.
    EXPECT_EQ(form->addressArr(), (QStringList { "中国", "", "", "" }));

    // Without a stored district the district picker preselects the city's first one and applies it.
    ClinicModel noDistrict = chaoyangClinic();
    noDistrict.district.clear();
    form = open(noDistrict);
    tapRow(form, 3);
    ASSERT_NE(form->pickerView(), nullptr);
    EXPECT_EQ(form->addressArr().value(3), QStringLiteral("东城区"));
    closePicker(form);
}

TEST_F(AddressFormTest, ThePinEditorsRecordComesBackAndTheMapRowOpensIt)
{
    DocSevListModel service;
    service.id = 41;
    ClinicLocationVC* form = open(chaoyangClinic(), service, QStringLiteral("orderDiagnose"));
    DocSevListModel moved = service;
    moved.latitude = QStringLiteral("40.000000");
    // Posts what the pin editor would send after a save. The record is converted to BaseInfoPtr
    // before it is wrapped, because a QVariant keeps the exact type it was given and a receiver
    // asks for that one.
    platform::Services::notifications().post(QStringLiteral("k_Notyfication_saveDocSev_location"),
        QVariant::fromValue(BaseInfoPtr(std::make_shared<DocSevListModel>(moved))));
    EXPECT_EQ(form->docServiceModel()->latitude, QStringLiteral("40.000000"));
    ClinicModel clinic = chaoyangClinic();
    clinic.longitude = QStringLiteral("116.000000");
    platform::Services::notifications().post(QStringLiteral("k_Notyfication_saveClinic_location"),
        QVariant::fromValue(BaseInfoPtr(std::make_shared<ClinicModel>(clinic))));
    EXPECT_EQ(form->clinicModel()->longitude, QStringLiteral("116.000000"));

    form->didSelectRowAtIndexPath(form->baseTable(), { 2, 0 });
    nav->finishTransition();
    auto* editor = dynamic_cast<AddLocationController*>(nav->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->docServiceModel());
    // The form holds both records, yet with this flag the editor gets only the service, and in its
    // updated state with latitude 40.000000.
    EXPECT_EQ(editor->docServiceModel()->latitude, QStringLiteral("40.000000"));
    EXPECT_FALSE(editor->clinicModel());
}

// Walks the whole list. Each level is an object with the keys "0", "1" and so on, whose entries
// hold a single name: a province leads to its numbered cities, and a city to an array of
// districts.
TEST(AreaList, IsInTheFormsLayoutWithMunicipalitiesNamedAsTheSearchWritesThem)
{
    const QJsonObject areas = ClinicLocationVC::loadAreaList();
    ASSERT_EQ(areas.size(), 34);
    for (int i = 0; i < areas.size(); ++i) {
        // Looks entries up by number because QJsonObject orders its keys as text, with "10" before
        // "2". A gap in the numbering gives an empty object and fails the size check below.
        const QJsonObject province = areas.value(QString::number(i)).toObject();
        ASSERT_EQ(province.size(), 1) << i;
        const QJsonObject cities = province.begin().value().toObject();
        ASSERT_GT(cities.size(), 0) << province.begin().key().toStdString();
        for (int c = 0; c < cities.size(); ++c) {
            const QJsonObject city = cities.value(QString::number(c)).toObject();
            ASSERT_EQ(city.size(), 1);
            EXPECT_FALSE(city.begin().value().toArray().isEmpty()) << city.begin().key().toStdString();
        }
    }
    // Beijing is named 北京市 both as province and as city, the same pair a geocoded placemark
    // carries in administrativeArea and locality.
    const QJsonObject beijing = areas.value("0").toObject();
    ASSERT_TRUE(beijing.contains("北京市"));
    const QJsonObject beijingCity = beijing.value("北京市").toObject().value("0").toObject();
    ASSERT_TRUE(beijingCity.contains("北京市"));
    EXPECT_TRUE(beijingCity.value("北京市").toArray().contains(QJsonValue("昌平区")));
}

} // namespace
