/*
 * Checks how names are grouped by their initial letter, and the two screens that lead to a
 * referral order: the choice of a patient, then of an expert. The grouping is tested on plain
 * records without a window; ChoiceTest pushes the real screens, types into their search bars and
 * compares the lists with the requests the server recorded. An answer must be set on the server
 * before its screen is opened, because opening already sends the first request. The last test
 * follows one patient through both screens and checks what reaches the order.
 */
#include "Controllers/Orders/Referral/PinyinGroups.h"
#include "ReferralFixture.h"

#include "Network/BaseRequest.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <gtest/gtest.h>

using namespace referraltest;

namespace {

// The smallest record that can be grouped; the id tells records with equal names apart in the
// expected results.
struct Named {
    int id;
    QString name;
};

// Compares ids instead of names, so the order among equal names and the place of a nameless record
// are checked too.
TEST(PinyinGroupsTest, LettersGroupsAndTheNamelessLast)
{
    struct Case {
        const char* what;
        QList<Named> records;
        QStringList letters;
        // One entry longer than letters, because the nameless group has no letter of its own: in
        // the first case three letters stand beside four groups.
        QList<QList<int>> groups; // ids, the nameless group last
    };
    // The cases fix the sorting rules. Equal names stay in the given order, 7 before 8. Under a
    // shared letter the Chinese name comes before the Latin one, so ids 1 and 2 turn into 2, 1. A
    // name of spaces counts as a name and goes to #, not to the nameless group.
    const QList<Case> cases {
        { "digits after the letters, nameless after all", { { 1, "张三" }, { 2, "Amy" }, { 3, "123" }, { 4, "" } },
            { "A", "Z", "#" }, { { 2 }, { 1 }, { 3 }, { 4 } } },
        { "equal names each keep a row, in the given order", { { 7, "李明" }, { 8, "李明" } }, { "L" },
            { { 7, 8 }, {} } },
        { "a Chinese and a Latin name share their letter", { { 1, "Wang" }, { 2, "王强" } }, { "W" },
            { { 2, 1 }, {} } },
        { "a name of spaces is filed under #", { { 1, "  " }, { 2, "阿里" } }, { "A", "#" }, { { 2 }, { 1 }, {} } },
        { "nothing at all still has the nameless group", {}, {}, { {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grouping works on any record type and gets at the name through this function.
        const auto groups = PinyinGroups<Named>::of(c.records, [](const Named& n) { return n.name; });
        EXPECT_EQ(groups.letters, c.letters);
        QList<QList<int>> ids;
        for (const QList<Named>& group : groups.groups) {
            // Appended before the names are read, so that an empty group still shows up in the
            // comparison.
            ids.append(QList<int>());
            for (const Named& n : group)
                ids.back().append(n.id);
        }
        EXPECT_EQ(ids, c.groups);
    }
}

class ChoiceTest : public ReferralTest {
protected:
    // Returns after the first answer has been taken and the push has settled. The check is an
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    SelectThePatientVC* openPatients()
    {
        auto* screen = new SelectThePatientVC;
        screen->setDocSevListModel(referralService());
        push(screen);
        EXPECT_TRUE(answered(kFans, 1));
        settle(600);
        return screen;
    }
    // The fan may be left out by tests that look at the list of experts alone.
    ChooseExpertVC* openExperts(const ListModel& fans = {})
    {
        auto* screen = new ChooseExpertVC;
        screen->setFans(fans);
        screen->setDocSevListModel(referralService());
        push(screen);
        EXPECT_TRUE(answered(kExperts, 1));
        settle(600);
        return screen;
    }
    // Flattens the groups in the order they are shown. The borders between groups are lost, so
    // tests that care about them also check the number of groups.
    static QStringList namesOf(const QList<QList<ListModel>>& groups)
    {
        QStringList names;
        for (const auto& group : groups)
            for (const ListModel& f : group)
                names << f.realname;
        return names;
    }
    // Each character as the input method commits it, one edit at a time.
    void typeInto(QRVSearchBar* bar, const QString& text)
    {
        // Goes by UTF-16 units, so the text must not hold characters outside the basic plane,
        // which would be sent as two halves.
        for (const QChar c : text) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(bar->textField(), &commit);
        }
    }
    // Each Backspace is an edit of its own, so two characters give two searches. The cursor must
    // stand behind the text, as typeInto leaves it; at the start Backspace removes nothing and the
    // loop would not end.
    void eraseAll(QRVSearchBar* bar)
    {
        while (!bar->textField()->text().isEmpty())
            QTest::keyClick(bar->textField(), Qt::Key_Backspace);
    }
};

TEST_F(ChoiceTest, PatientsAreGroupedWithTheirIndexAndTheNotice)
{
    // The fan with a null name is sent without a realname, and two fans share a name but differ in
    // whether they are verified.
    server().on(kFans,
        fansPage(QJsonArray {
            fan(1, "张三"), fan(2, "Amy", 0), fan(3, "123"), fan(4, QString()), fan(5, "李明"), fan(6, "李明", 0) }));
    SelectThePatientVC* screen = openPatients();
    const RecordedRequest first = server().requestsTo(kFans).first();
    EXPECT_EQ(first.field("page_index"), "1");
    EXPECT_EQ(first.field("page_size"), "10");
    // The first load has no name field at all, unlike a cleared search field, which sends an empty
    // one.
    EXPECT_FALSE(first.has("name"));
    EXPECT_EQ(screen->pyDataSource(), QStringList({ "A", "L", "Z", "#" }));
    EXPECT_EQ(screen->sectionIndex()->titles(), screen->pyDataSource());
    EXPECT_TRUE(screen->sectionIndex()->isVisible());
    // Four letters and the nameless group make five sections. The check is fatal because the lines
    // below index into the list.
    ASSERT_EQ(screen->dataList().size(), 5);
    EXPECT_EQ(namesOf(screen->dataList()), QStringList({ "Amy", "李明", "李明", "张三", "123", "" }));
    // Fans of the same name stay in the server's order.
    EXPECT_EQ(screen->dataList()[1][0].id, 5);
    EXPECT_EQ(screen->dataList()[1][1].id, 6);
    EXPECT_EQ(screen->dataList()[4][0].id, 4);
    EXPECT_NE(harness::findByText(window, QString::fromUtf8(SelectThePatientVC::kNotice)), nullptr);
    auto* row = qobject_cast<FansCell*>(screen->tableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->statusLab->text(), "未实名认证");
    EXPECT_EQ(
        qobject_cast<FansCell*>(screen->tableView()->cellForRowAtIndexPath({ 1, 0 }))->statusLab->text(), "实名认证");
    // The cell must be as high as the row the table has reserved for it, or rows would overlap or
    // leave gaps.
    EXPECT_EQ(row->height(), screen->tableView()->rectForRowAtIndexPath({ 0, 0 }).height());
    harness::screenshot(window, "referral_patients");
}

// The index has one title fewer than the table has sections, so a jump to the last section would
// land on the nameless group instead of #.
TEST_F(ChoiceTest, TheHashLetterScrollsToTheDigitGroupNotTheNameless)
{
    QJsonArray fans;
    // Enough names to make the list taller than the table; otherwise there would be nothing to
    // scroll.
    const QStringList names { "Amy", "Bob", "陈一", "丁二", "Eve", "方三", "高四", "何五", "金六", "孔七", "123",
        "456" };
    for (int i = 0; i < names.size(); ++i)
        fans.append(fan(i + 1, names[i]));
    fans.append(fan(99, QString()));
    server().on(kFans, fansPage(fans));
    SelectThePatientVC* screen = openPatients();
    platform::TableView* table = screen->tableView();
    const int hash = int(screen->pyDataSource().indexOf("#"));
    // With # as the last letter, its position in the index is also its section, and the nameless
    // group follows at hash + 1.
    ASSERT_EQ(hash, screen->pyDataSource().size() - 1);
    harness::tap(screen->sectionIndex(), screen->sectionIndex()->titleRect(hash).center());
    // The table cannot scroll past the end of its content. With a header at 700, content of 900
    // and a table of 500, for example, the offset stops at 400.
    const int expected
        = std::min(table->rectForHeaderInSection(hash).top(), table->contentSize().height() - table->height());
    EXPECT_EQ(table->contentOffset().y(), expected);
    EXPECT_EQ(screen->dataList()[hash][0].realname, "123");
    // Rules out a pass in which the table has not moved at all.
    EXPECT_GT(table->contentOffset().y(), 0);
    harness::screenshot(window, "referral_patients_index");
}

TEST_F(ChoiceTest, EveryKeystrokeSearchesAndAClearedFieldSendsAnEmptyName)
{
    server().on(kFans, fansPage(QJsonArray { fan(1, "张三") }));
    SelectThePatientVC* screen = openPatients();
    typeInto(screen->searchBar(), "张三");
    // One request from opening and one for each typed character make three; erasing both
    // characters adds two more.
    ASSERT_TRUE(answered(kFans, 3));
    eraseAll(screen->searchBar());
    ASSERT_TRUE(answered(kFans, 5));
    QStringList sent;
    // The marker keeps a request without a name apart from one with an empty name, which would
    // look the same in the list.
    for (const RecordedRequest& r : server().requestsTo(kFans))
        sent << (r.has("name") ? r.field("name") : QStringLiteral("<none>"));
    EXPECT_EQ(sent, QStringList({ "<none>", "张", "张三", "张", "" }));
}

// The answer to the first character is held back for 400 ms while the answer to both characters
// comes at once, so the older one arrives last. It holds one more fan, which would show up if the
// screen took it.
TEST_F(ChoiceTest, ALateAnswerToAnOlderTextChangesNothing)
{
    server().on(kFans, [](const RecordedRequest& r) {
        if (r.field("name") == "王") {
            Answer slow = fansPage(QJsonArray { fan(1, "王芳"), fan(2, "王强") });
            slow.delayMs = 400;
            return slow;
        }
        if (r.field("name") == "王芳")
            return fansPage(QJsonArray { fan(1, "王芳") });
        // Answers the first load, which has no name.
        return fansPage(QJsonArray { fan(1, "王芳"), fan(2, "王强"), fan(3, "Amy") });
    });
    SelectThePatientVC* screen = openPatients();
    // The positive sign that the slow answer has come back: the app's network reports its reply.
    int searchReplies = 0;
    // Declared after the counter and so destroyed before it, which cuts the connection while the
    // captured counter still exists.
    QObject context;
    // Connected after the first load was answered, so the two replies counted are those of the two
    // searches.
    QObject::connect(&BaseRequest::shared().networkAccessManager(), &QNetworkAccessManager::finished, &context,
        [&](QNetworkReply* reply) { searchReplies += reply->url().path() == QLatin1String(kFans); });
    typeInto(screen->searchBar(), "王芳");
    ASSERT_TRUE(harness::waitUntil([&] { return searchReplies == 2; }));
    // Gives the screen the chance to act on the late reply before its list is checked.
    harness::processEvents();
    EXPECT_EQ(lastRequest(kFans).field("name"), "王芳");
    EXPECT_EQ(namesOf(screen->dataList()), QStringList({ "王芳" }));
}

TEST_F(ChoiceTest, AFailedFirstLoadShowsNoSectionsAndAFailureKeepsTheList)
{
    server().on(kFans, fansPage({}, 500));
    SelectThePatientVC* patients = openPatients();
    // Not even the nameless group is there after a failed load, whereas a successful empty answer
    // does give one section, as shown further down.
    EXPECT_EQ(patients->tableView()->numberOfSections(), 0);
    EXPECT_EQ(harness::findByText(window, QString::fromUtf8(SelectThePatientVC::kNotice)), nullptr);
    EXPECT_EQ(patients->windowHud(), nullptr);

    server().on(kExperts, Answer::envelope(QJsonValue::Null, 500, "服务器忙"));
    ChooseExpertVC* experts = openExperts();
    EXPECT_EQ(experts->tableView()->numberOfSections(), 0);
    EXPECT_EQ(harness::findByText(window, QString::fromUtf8(ChooseExpertVC::kDelegationTitle)), nullptr);

    // A later search that succeeds brings the notice and the entry, then a failure keeps them.
    server().on(kExperts, Answer::envelope(QJsonArray {}));
    // Any text will do here; the edit is what makes the screen ask again.
    typeInto(experts->searchBar(), "X");
    ASSERT_TRUE(answered(kExperts, 2));
    EXPECT_EQ(experts->tableView()->numberOfSections(), 1);
    EXPECT_NE(harness::findByText(window, QString::fromUtf8(ChooseExpertVC::kDelegationTitle)), nullptr);
    server().on(kExperts, Answer::envelope(QJsonValue::Null, 500));
    typeInto(experts->searchBar(), "Y");
    ASSERT_TRUE(answered(kExperts, 3));
    // The section comes from the earlier success, since this answer brought no data.
    EXPECT_EQ(experts->tableView()->numberOfSections(), 1);
}

TEST_F(ChoiceTest, ExpertsShareLettersAndUnsubmittedOnesHaveGreyMarks)
{
    // Of the publish values 20, 0 and 15, only 0 gives grey marks; 15 must look like 20.
    server().on(kExperts,
        Answer::envelope(QJsonArray {
            expert(11, "王强", 20), expert(12, "Wang", 0), expert(13, "王五", 15), expert(14, "张伟", 20) }));
    ChooseExpertVC* screen = openExperts();
    EXPECT_EQ(server().requestsTo(kExperts).first().field("name"), "");
    EXPECT_EQ(screen->pyDataSource(), QStringList({ "W", "Z" }));
    // The letters W and Z plus the nameless group, which is empty here but still has its section.
    ASSERT_EQ(screen->dataList().size(), 3);
    ASSERT_EQ(screen->dataList()[0].size(), 3);
    platform::TableView* table = screen->tableView();
    for (int row = 0; row < 3; ++row) {
        auto* cell = qobject_cast<ChooseExpertCell*>(table->cellForRowAtIndexPath({ 0, row }));
        ASSERT_NE(cell, nullptr);
        // Read from the screen's own list, because sorting within the letter changes the order in
        // which the server sent the experts.
        const bool unsubmitted = screen->dataList()[0][row]->publish == 0;
        const QColor expected = unsubmitted ? ChooseExpertCell::kUnsubmittedMarkColor : ChooseExpertCell::kMarkColor;
        EXPECT_EQ(cell->identityLab->palette().color(QPalette::Window), expected) << row;
        EXPECT_EQ(cell->physiciansLab->palette().color(QPalette::Window), expected) << row;
        // right() is the last pixel inside the label, so the next free one is right() + 1 and the
        // gap is 5. A label at 100 with a width of 50 has right() 149, which puts the position at
        // 155.
        EXPECT_EQ(cell->positionLab->x(), cell->nameLab->geometry().right() + 1 + 5);
        EXPECT_EQ(table->rectForRowAtIndexPath({ 0, row }).height(), 88);
    }
    harness::screenshot(window, "referral_experts");
}

TEST_F(ChoiceTest, APatientLeadsToTheExpertsAndEitherChoiceToTheOrder)
{
    server().on(kFans, fansPage(QJsonArray { fan(5006, "李明", 1) }));
    server().on(kExperts, Answer::envelope(QJsonArray { expert(11, "王强") }));
    SelectThePatientVC* patients = openPatients();
    patients->didSelectRowAtIndexPath(patients->tableView(), { 0, 0 });
    settle(600);
    auto* experts = qobject_cast<ChooseExpertVC*>(top());
    ASSERT_NE(experts, nullptr);
    EXPECT_EQ(experts->fans().id, 5006);
    EXPECT_EQ(experts->docSevListModel().id, 9005);
    // The entry for delegating appears after a successful answer, so the answer is awaited before
    // looking for it.
    ASSERT_TRUE(answered(kExperts, 1));
    settle(600);

    QWidget* line = harness::findByText(window, QString::fromUtf8(ChooseExpertVC::kDelegationLine));
    ASSERT_NE(line, nullptr);
    // The text found is part of the entry, and the tap goes to the widget that contains it.
    harness::tap(line->parentWidget());
    settle(600);
    auto* delegated = qobject_cast<ReferralOrderVC*>(top());
    ASSERT_NE(delegated, nullptr);
    EXPECT_EQ(delegated->hostingQRD(), "hostingQRD");
    // Delegating is told by the marker text together with the missing doctor; the choice of an
    // expert below is the exact reverse.
    EXPECT_FALSE(delegated->doctorMod().has_value());
    ASSERT_TRUE(delegated->userInfoMod().has_value());
    // The fan's id travels as text in idnumber, and the order later sends it as the member id.
    EXPECT_EQ(delegated->userInfoMod()->idnumber, "5006");
    EXPECT_EQ(delegated->userInfoMod()->realname, "李明");
    EXPECT_EQ(delegated->rtype(), 0u);
    // Returns to the same expert screen, so the second choice also shows that the first one left
    // nothing behind in it.
    nav->popViewController(false);
    settle(600);

    experts->didSelectRowAtIndexPath(experts->tableView(), { 0, 0 });
    settle(600);
    auto* chosen = qobject_cast<ReferralOrderVC*>(top());
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->hostingQRD().isEmpty());
    ASSERT_TRUE(chosen->doctorMod().has_value());
    EXPECT_EQ(chosen->doctorMod()->id, 11);
    EXPECT_EQ(chosen->docSevListModel().id, 9005);
}

} // namespace
