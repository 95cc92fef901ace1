/*
 * Drives the editor that changes either the phone or the name of a clinic, chosen by
 * setCellState() before the screen is pushed. A save sends the complete clinic with the edited
 * field replaced; success posts the changed record, and failure leaves the editor open with the
 * typed text. The clinic, the recorded notifications and the save helpers come from the shared
 * fixture.
 */
#include "ClinicFixture.h"

#include "Controllers/Clinic/ChangeName_telViewController.h"

namespace clinictest {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PhoneEditorTest : public ClinicEditorsTest { };

TEST_F(PhoneEditorTest, PhoneIsSavedAsTypedWithTheWholeClinic)
{
    server().on("/api/clinic/edit", Answer::envelope(QJsonObject { { "id", 301 }, { "phone", "" } }));
    auto* screen = new ChangeName_telViewController;
    screen->setCellState(ChangeName_telViewController::kPhone);
    screen->setContentStr(clinic.phone);
    screen->setClinicModel(clinic);
    push(screen);
    EXPECT_EQ(screen->title(), "修改客服电话");
    EXPECT_EQ(screen->textField()->text(), "010-65001234");
    EXPECT_EQ(screen->textField()->placeholderText(), "客服电话");
    EXPECT_EQ(screen->textField()->inputMethodHints(), Qt::ImhDigitsOnly);
    harness::screenshot(window, "clinic_phone_editor");
    // Clearing the field is a valid edit: the phone goes out as an empty value and is not left out
    // of the request.
    screen->textField()->clear();
    tapSave();
    ASSERT_TRUE(waitForRequestTo("/api/clinic/edit"));
    const standin::RecordedRequest saved = lastRequestTo("/api/clinic/edit");
    // The full key list matters because the edit sends the whole clinic, so the fields the user
    // did not touch have to be there with their old values.
    EXPECT_EQ(saved.keys(),
        (QStringList { "access_token", "avatar", "name", "phone", "descriptions", "physical", "country", "province",
            "city", "latitude", "longitude", "district", "address", "enabled", "project", "publish", "clinic_id",
            "ver" }));
    EXPECT_EQ(saved.field("phone"), "");
    EXPECT_EQ(saved.field("name"), "朝阳社区诊所");
    EXPECT_EQ(saved.field("province"), "北京市");
    EXPECT_EQ(saved.field("publish"), "10");
    EXPECT_EQ(saved.field("clinic_id"), "301");
    EXPECT_TRUE(hudShows("操作成功"));
    ASSERT_EQ(postedNames(), QStringList { "changedClinicInfo" });
    EXPECT_EQ(record_cast<ClinicModel>(posted[0].second.value<BaseInfoPtr>())->id, 301);

    // The name mode saves the name instead.
    settle(1400);
    // The first save did not alter the fixture's clinic, so this second editor still sends the old
    // phone along with the new name.
    auto* names = new ChangeName_telViewController;
    names->setCellState(ChangeName_telViewController::kName);
    names->setContentStr(clinic.name);
    names->setClinicModel(clinic);
    push(names);
    EXPECT_EQ(names->title(), "修改诊所名称");
    typeChars(names->textField(), "新");
    tapSave();
    // The phone save is still in the log, so it takes a count of 2 to be sure the name save has
    // arrived.
    ASSERT_TRUE(waitForRequestTo("/api/clinic/edit", 2));
    EXPECT_EQ(lastRequestTo("/api/clinic/edit").field("name"), "朝阳社区诊所新");
    EXPECT_EQ(lastRequestTo("/api/clinic/edit").field("phone"), "010-65001234");
}

TEST_F(PhoneEditorTest, AFailedSaveSaysSoAndKeepsTheEditorWithItsText)
{
    Answer cut;
    cut.cutConnection = true;
    const struct {
        const char* name;
        Answer answer;
    } cases[] = { { "refused", Answer::envelope(QJsonValue::Undefined, 500, "保存失败") }, { "connection lost", cut } };
    // An error answer and a lost connection have to look the same to the user: one fixed hint,
    // whatever message the server sent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the previous case's request still logged, the wait below would succeed before this
        // save was sent.
        server().clearLog();
        posted.clear();
        server().on("/api/clinic/edit", c.answer);
        auto* screen = new ChangeName_telViewController;
        screen->setCellState(ChangeName_telViewController::kPhone);
        screen->setContentStr(clinic.phone);
        screen->setClinicModel(clinic);
        push(screen);
        screen->textField()->clear();
        typeChars(screen->textField(), "01088886666");
        tapSave();
        ASSERT_TRUE(waitForRequestTo("/api/clinic/edit"));
        EXPECT_TRUE(hudShows("网络过慢，请稍候重试"));
        // Leaves time for a delayed close, so that finding the editor still on top means
        // something.
        settle(1500);
        EXPECT_EQ(nav->topViewController(), screen);
        EXPECT_EQ(screen->textField()->text(), "01088886666");
        EXPECT_TRUE(posted.isEmpty());
        nav->popViewController(false);
        settle(400);
    }
}

} // namespace
} // namespace clinictest
