/*
 * Checks the screen where a clinic's treatment items are ticked. The clinic stores item names
 * while the server is sent ids, so the loaded catalogue translates both ways: names to marks on
 * opening, marks to ids on saving. Nothing can be saved before the catalogue is there, and the
 * record changes only after the server has accepted the save.
 */
#include "ClinicFixture.h"

#include "Controllers/Clinic/TreatItemCell.h"
#include "Controllers/Clinic/TreatItemViewController.h"

namespace clinictest {
namespace {

// Ids 8 and 9 share one name, and 41 arrives as a string where the others are numbers.
QJsonArray treatmentCatalogue()
{
    return QJsonArray { QJsonObject { { "id", 3 }, { "name", "全科" } },
        QJsonObject { { "id", 8 }, { "name", "慢病管理" } }, QJsonObject { { "id", 9 }, { "name", "慢病管理" } },
        QJsonObject { { "id", "41" }, { "name", "中医理疗" } }, QJsonObject { { "id", 5 }, { "name", "眼科" } } };
}

class TreatItemTest : public ClinicEditorsTest {
protected:
    // Works on a copy of the fixture's clinic, kept in `record` so that a test can see what the
    // screen writes back. The screen is handed over only once isRequest() is true; before that the
    // table may have no rows to read.
    TreatItemViewController* open(const QString& project)
    {
        record = std::make_shared<ClinicModel>(clinic);
        record->project = project;
        auto* screen = new TreatItemViewController;
        screen->setClinicModel(record);
        push(screen);
        EXPECT_TRUE(harness::waitUntil([&] {
            settle(20);
            return screen->isRequest();
        }));
        return screen;
    }
    // Reads the marks as they are shown, one per row, through the button's accessible name. A row
    // without a TreatItemCell counts as unmarked.
    static QList<bool> marks(TreatItemViewController* screen)
    {
        QList<bool> out;
        for (int row = 0; row < screen->tableView()->numberOfRowsInSection(0); ++row) {
            auto* cell = qobject_cast<TreatItemCell*>(screen->tableView()->cellForRowAtIndexPath({ 0, row }));
            out << (cell && cell->markBtn()->accessibleName() == "已选");
        }
        return out;
    }
    std::shared_ptr<ClinicModel> record;
};

TEST_F(TreatItemTest, MarksFollowTheStoredNamesAndTheSaveSendsIds)
{
    server().on("/api/project/list", Answer::envelope(treatmentCatalogue()));
    server().on("api/clinic/edit-project", Answer::envelope(QJsonObject { { "id", 301 } }));
    // "外科" is not in the catalogue: never marked, dropped by the save.
    TreatItemViewController* screen = open("全科,慢病管理,外科");
    EXPECT_EQ(screen->title(), "诊疗项目");
    EXPECT_TRUE(server().requestsTo("/api/project/list").value(0).keys().size() <= 1);
    // Marks are matched by name, so the single stored "慢病管理" ticks both row 1 and row 2.
    EXPECT_EQ(marks(screen), (QList<bool> { true, true, true, false, false }));
    settle(600);
    harness::screenshot(window, "clinic_treatment_items");

    // The tap toggles: row 0 was marked and loses its mark, row 4 gains one.
    tapRow(screen->tableView(), 0);
    tapRow(screen->tableView(), 4);
    EXPECT_EQ(marks(screen), (QList<bool> { false, true, true, false, true }));

    // A refused save keeps the marks and the record.
    server().on("api/clinic/edit-project", Answer::envelope(QJsonValue::Undefined, 500, "no"));
    tapSave();
    EXPECT_TRUE(hudShows("网络过慢，请稍候重试"));
    // The ids follow the rows of the catalogue and not their numeric order, so 5 comes last.
    EXPECT_EQ(lastRequestTo("/api/clinic/edit-project").field("projects"), "8,9,5");
    EXPECT_EQ(record->project, "全科,慢病管理,外科");
    EXPECT_EQ(marks(screen), (QList<bool> { false, true, true, false, true }));
    EXPECT_TRUE(posted.isEmpty());

    server().on("api/clinic/edit-project", Answer::envelope(QJsonObject { { "id", 301 } }));
    tapSave();
    // The refused attempt is counted too, so the accepted save is the second request.
    ASSERT_TRUE(waitForRequestTo("/api/clinic/edit-project", 2));
    const standin::RecordedRequest saved = lastRequestTo("/api/clinic/edit-project");
    EXPECT_EQ(saved.keys(), (QStringList { "access_token", "clinic_id", "projects", "ver" }));
    EXPECT_EQ(saved.field("clinic_id"), "301");
    EXPECT_TRUE(hudShows("操作成功"));
    // The names are rebuilt from the marked rows: the shared name appears twice, once for 8 and
    // once for 9, and "外科" is gone.
    EXPECT_EQ(record->project, "慢病管理,慢病管理,眼科");
    ASSERT_EQ(postedNames(), QStringList { "changedClinicInfo" });
    EXPECT_EQ(record_cast<ClinicModel>(posted[0].second.value<BaseInfoPtr>())->project, "慢病管理,慢病管理,眼科");
    // The screen closes by itself after its delay; the extra 400 ms lets the stack settle.
    settle(TreatItemViewController::kCloseDelayMs + 400);
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().value(0));
}

TEST_F(TreatItemTest, AllUnmarkedSendsNoItemsAndNothingIsSentBeforeTheCatalogue)
{
    server().on("/api/project/list", Answer::envelope(QJsonValue::Undefined, 500, "no"));
    auto* waiting = new TreatItemViewController;
    waiting->setClinicModel(std::make_shared<ClinicModel>(clinic));
    push(waiting);
    EXPECT_TRUE(hudShows("网络过慢，请稍候重试"));
    EXPECT_EQ(waiting->tableView()->numberOfRowsInSection(0), 0);
    // Without a catalogue no row is marked, and a save sent now would look just like the user
    // unmarking everything. The screen therefore sends nothing.
    tapSave();
    // The absence of a request is only meaningful once the server has gone quiet.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/clinic/edit-project").isEmpty());
    nav->popViewController(false);
    settle(300);

    server().on("/api/project/list", Answer::envelope(treatmentCatalogue()));
    server().on("api/clinic/edit-project", Answer::envelope(QJsonObject { { "id", 301 } }));
    TreatItemViewController* screen = open("");
    EXPECT_EQ(marks(screen), (QList<bool> { false, false, false, false, false }));
    tapSave();
    ASSERT_TRUE(waitForRequestTo("/api/clinic/edit-project"));
    EXPECT_EQ(lastRequestTo("/api/clinic/edit-project").field("projects"), "");
    EXPECT_TRUE(hudShows("操作成功"));
    EXPECT_EQ(record->project, "");
}

} // namespace
} // namespace clinictest
