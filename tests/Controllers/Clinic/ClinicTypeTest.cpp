#include "ClinicFixture.h"

#include "Controllers/Clinic/ClinicTypeVC.h"
#include "Controllers/Utils/Cells/SubDetailCell.h"

namespace clinictest {
namespace {

// The order matters as well as the ids, because the picker is expected to show the names in this
// order. Ids 1 and 2 come back as type_id in a save, while the third name, listed here as 3, is
// expected to be saved as "0".
QJsonArray clinicTypeNames()
{
    return QJsonArray { QJsonObject { { "id", 1 }, { "name", "诊所" } },
        QJsonObject { { "id", 2 }, { "name", "医院" } }, QJsonObject { { "id", 3 }, { "name", "社区卫生服务中心" } } };
}

class ClinicTypeTest : public ClinicEditorsTest {
protected:
    void SetUp() override
    {
        ClinicEditorsTest::SetUp();
        // Has to be registered before a screen is pushed, because open() waits for the type row,
        // which stays absent when this list fails.
        server().on("/api/clinic/type-list", Answer::envelope(clinicTypeNames()));
        server().on("/api/clinic/edit-type", Answer::envelope(QJsonValue::Undefined, 200, "操作成功"));
        // The searched text is built into both names, so a result shows which request it answers:
        // "协和" gives "协和医院" and "协和第一医院". A single character is answered after 600 ms and longer
        // text at once, which lets a test have an older search overtaken by a newer one.
        server().on("/api/hospital/search", [](const standin::RecordedRequest& r) {
            const QString name = r.field("name");
            Answer a = Answer::envelope(
                QJsonArray { QJsonObject { { "name", name + "医院" }, { "address", "北京市东城区帅府园1号" } },
                    QJsonObject { { "name", name + "第一医院" }, { "address", "北京市西城区西什库大街8号" } } });
            // The answer for the shorter text comes last.
            a.delayMs = name.size() == 1 ? 600 : 0;
            return a;
        });
    }

    // Fills in the fixture's clinic before the screen gets it, then returns once the type row
    // exists. The check is an EXPECT because ASSERT macros return without a value and can't be
    // used in a function that returns a pointer.
    ClinicTypeVC* open(int type)
    {
        clinic.type = type;
        clinic.name = QStringLiteral("北京协和医院");
        auto* screen = new ClinicTypeVC;
        screen->setClinicModel(clinic);
        push(screen);
        EXPECT_TRUE(harness::waitUntil([&] {
            settle(20);
            return screen->typeRow() != nullptr;
        }));
        return screen;
    }

    static void tapTypeRow(ClinicTypeVC* screen)
    {
        harness::tap(screen->typeRow()->findChild<QAbstractButton*>());
        harness::processEvents();
    }

    // Needs the picker closed at the start: the row toggles it, so with an open picker the tap
    // would close it and the ASSERT would fail. The name must be one of the picker's titles, since
    // indexOf gives -1 for another.
    void pick(ClinicTypeVC* screen, const QString& name)
    {
        tapTypeRow(screen);
        ASSERT_TRUE(screen->pickerView());
        EXPECT_EQ(screen->pickerView()->parentWidget()->height(), ClinicTypeVC::kPickerHeight);
        screen->pickerView()->selectRow(int(screen->pickerView()->titles().indexOf(name)), false);
        harness::tap(screen->pickerDoneButton());
        harness::processEvents();
    }
};

TEST_F(ClinicTypeTest, SaveSendsTheCodeOfTheTypeShown)
{
    // One round: the type the clinic has when opened, what the user changes, and the request
    // expected from the save. An absent type_name and an empty one both compare equal to an empty
    // typeName, so keys is what tells them apart.
    struct Case {
        int type;
        QString picked; // empty: saved as opened
        QString typed;
        QStringList keys;
        QString typeId;
        QString typeName;
    };
    // The comparison of string lists depends on order, so the keys stand in the sorted order in
    // which they are expected from keys().
    const QStringList withName { "access_token", "clinic_id", "type_id", "type_name", "ver" };
    // The clinic is named "北京协和医院" in each case, yet only type 2 sends a name. Picking "医院"
    // empties the field, so the fourth case types a new name. The last case starts at type 1 and
    // ends with type_id "0" and no type_name, just like a clinic opened with type 0.
    const QList<Case> cases {
        { 0, {}, {}, { "access_token", "clinic_id", "type_id", "ver" }, "0", {} },
        { 1, {}, {}, withName, "1", "" },
        { 2, {}, {}, withName, "2", "北京协和医院" },
        { 2, "医院", "朝阳医院", withName, "2", "朝阳医院" },
        { 2, "诊所", {}, withName, "1", "" },
        { 1, "社区卫生服务中心", {}, { "access_token", "clinic_id", "type_id", "ver" }, "0", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 picked %2").arg(c.type).arg(c.picked).toStdString());
        // Without clearing, the save of the previous round would satisfy the wait below, and the
        // posted names would hold "changeClinicType" twice.
        server().clearLog();
        posted.clear();
        ClinicTypeVC* screen = open(c.type);
        // Checked before a pick, so both lines describe the type as opened. Type 1 shows the row
        // but read-only, type 2 shows it editable, and type 0 hides it.
        EXPECT_EQ(screen->hospitalRow()->isVisible(), c.type != 0);
        EXPECT_EQ(screen->hospitalField()->isReadOnly(), c.type != 2);
        if (!c.picked.isEmpty())
            pick(screen, c.picked);
        if (!c.typed.isEmpty())
            typeChars(screen->hospitalField(), c.typed);
        tapSave();
        ASSERT_TRUE(waitForRequestTo("/api/clinic/edit-type"));
        const standin::RecordedRequest saved = lastRequestTo("/api/clinic/edit-type");
        EXPECT_EQ(saved.keys(), c.keys);
        EXPECT_EQ(saved.field("access_token"), "tok-9");
        EXPECT_EQ(saved.field("clinic_id"), "301");
        EXPECT_EQ(saved.field("type_id"), c.typeId);
        EXPECT_EQ(saved.field("type_name"), c.typeName);
        EXPECT_TRUE(hudShows("操作成功"));
        EXPECT_EQ(postedNames(), QStringList { "changeClinicType" });
        // The screen closes itself after the delay. The root has to be on top again before the
        // next round pushes its own screen.
        settle(ClinicTypeVC::kCloseDelayMs + 400);
        EXPECT_EQ(nav->topViewController(), nav->viewControllers().value(0));
    }
}

// One screen goes through the whole sequence, and the later steps rely on the state left by the
// earlier ones: the search needs the field emptied by picking "医院", and the last pick needs
// results to hide.
TEST_F(ClinicTypeTest, ChoosingTheTypeSetsUpTheHospitalRow)
{
    ClinicTypeVC* screen = open(2);
    EXPECT_EQ(screen->titLabText()->text(), "医院");
    EXPECT_EQ(screen->hospitalField()->text(), "北京协和医院");
    tapTypeRow(screen);
    // The outer parentheses keep the list one macro argument; the preprocessor would otherwise
    // split it at the commas inside the braces.
    EXPECT_EQ(screen->pickerView()->titles(), (QStringList { "诊所", "医院", "社区卫生服务中心" }));
    EXPECT_TRUE(screen->typeRow()->isVisible());
    settle(1500);
    harness::screenshot(window, "clinic_type_picker");
    // The row toggles the picker.
    tapTypeRow(screen);
    harness::processEvents();
    EXPECT_FALSE(screen->pickerView());

    // "医院" empties the field, which must then be filled.
    pick(screen, "医院");
    // The clinic was opened as "医院" already, so picking the same type again also drops the name it
    // came with.
    EXPECT_EQ(screen->hospitalField()->text(), "");
    EXPECT_EQ(screen->hospitalField()->placeholderText(), "请输入医院名称");
    EXPECT_FALSE(screen->hospitalField()->isReadOnly());
    tapSave();
    EXPECT_TRUE(hudShows("请输入医院名称"));

    // Every change searches; tapping a result fills the field.
    typeChars(screen->hospitalField(), "协和");
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(20);
        return screen->hospitalListArray().size() == 2;
    }));
    EXPECT_TRUE(screen->resultsTable()->isVisible());
    const standin::RecordedRequest search = lastRequestTo("/api/hospital/search");
    EXPECT_EQ(search.field("name"), "协和");
    EXPECT_FALSE(search.has("access_token"));
    auto* first = qobject_cast<SubDetailCell*>(screen->resultsTable()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLab()->text(), "协和医院");
    settle(600);
    harness::screenshot(window, "clinic_type_results");
    // Row 1 is the second result, hence "协和第一医院" and not "协和医院".
    tapRow(screen->resultsTable(), 1);
    EXPECT_EQ(screen->hospitalField()->text(), "协和第一医院");

    // "诊所" after "医院" hides the row and the results.
    pick(screen, "诊所");
    EXPECT_EQ(screen->titLabText()->text(), "诊所");
    EXPECT_FALSE(screen->hospitalRow()->isVisible());
    EXPECT_FALSE(screen->resultsTable()->isVisible());
    EXPECT_TRUE(screen->hospitalField()->placeholderText() == "请输入诊所名称");
    // The log isn't cleared during this test, so this also proves that the tap on save with an
    // empty field sent nothing.
    EXPECT_TRUE(server().requestsTo("/api/clinic/edit-type").isEmpty());
}

TEST_F(ClinicTypeTest, ALateAnswerForAnOlderTextChangesNothing)
{
    ClinicTypeVC* screen = open(2);
    // The field opens with the clinic's name. It is emptied so that the first search text is the
    // single character "京", which gets the delayed answer, and the next is "京协", answered at once.
    screen->hospitalField()->clear();
    typeChars(screen->hospitalField(), "京"); // answered late
    typeChars(screen->hospitalField(), "协");
    ASSERT_TRUE(waitForRequestTo("/api/hospital/search", 2));
    ASSERT_TRUE(harness::waitUntil([&] {
        // value(0) gives a null entry while the list is empty, so it is tested before its name is
        // read.
        settle(20);
        return screen->hospitalListArray().value(0) && screen->hospitalListArray().value(0)->name == "京协医院";
    }));
    // The late answer for "京" arrives and is dropped.
    ASSERT_TRUE(harness::waitForServerIdle(server(), 900, 5000));
    harness::processEvents(10);
    // Had the late answer been applied, the first result would now be "京医院".
    EXPECT_EQ(screen->hospitalListArray().value(0)->name, "京协医院");
}

TEST_F(ClinicTypeTest, NothingIsSavedWithoutTheTypeList)
{
    // Replaces the answer from SetUp. The screen is built by hand here because open() waits for a
    // type row that doesn't appear without the list.
    server().on("/api/clinic/type-list", Answer::envelope(QJsonValue::Undefined, 500, "类型加载失败"));
    auto* screen = new ClinicTypeVC;
    clinic.type = 2;
    screen->setClinicModel(clinic);
    push(screen);
    EXPECT_TRUE(hudShows("类型加载失败"));
    EXPECT_FALSE(screen->typeRow());
    tapSave();
    // Gives a request caused by the tap time to reach the log, so that the empty log below means
    // something.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/clinic/edit-type").isEmpty());
}

TEST_F(ClinicTypeTest, ARefusedSaveSaysTheServersWordsAndKeepsTheForm)
{
    server().on("/api/clinic/edit-type", Answer::envelope(QJsonValue::Undefined, 500, "类型保存失败"));
    ClinicTypeVC* screen = open(2);
    screen->hospitalField()->clear();
    typeChars(screen->hospitalField(), "朝阳医院");
    // Typing sets off searches; they finish before the save is tapped.
    ASSERT_TRUE(waitForServerIdle());
    tapSave();
    ASSERT_TRUE(waitForRequestTo("/api/clinic/edit-type"));
    EXPECT_EQ(lastRequestTo("/api/clinic/edit-type").field("type_name"), "朝阳医院");
    EXPECT_TRUE(hudShows("类型保存失败"));
    // Waits as long as a successful save takes to close the screen. Checked earlier, the screen
    // would still be on top in either case.
    settle(ClinicTypeVC::kCloseDelayMs + 400);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(screen->hospitalField()->text(), "朝阳医院");
    EXPECT_TRUE(postedNames().isEmpty());
}

} // namespace
} // namespace clinictest
