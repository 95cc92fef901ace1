/*
 * Checks the contact chooser and the plain chooser it builds on, from loading and filing contacts
 * by letter to reporting the choice. Buddies are put on the fake messaging kit first, then the
 * chooser is given its delegate and pushed, since it loads its records on opening. A choice shows
 * in several places at once: the row in the main list, the row in the search results, the strip of
 * chosen contacts and the count on the done button. The tests change it in one place and read it
 * in the others.
 */
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Groups/ContactSelectionViewController.h"
#include "Controllers/Groups/EMRemarkImageView.h"
#include "Controllers/Groups/EMSearchBar.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SectionIndexView.h"
#include "support/Harness.h"

#include <QTest>

namespace {

using platform::IndexPath;
using platform::MessagingBuddy;

// Plays the screen that opened the chooser: it supplies the records, if set, and notes every
// report.
struct Opener final : EMChooseViewDelegate {
    std::optional<QVariantList> viewControllerLoadDataSource(EMChooseViewController*) override { return records; }
    void didFinishSelectedSources(EMChooseViewController*, const QVariantList& sources) override
    {
        QStringList names;
        // The plain chooser's records are strings, while the contact chooser reports contacts
        // whose name has to be extracted.
        for (const QVariant& s : sources)
            names << (s.canConvert<QString>() ? s.toString() : ContactSelectionViewController::usernameOf(s));
        // One list is added per report, so a report of nothing still counts and differs from no
        // report.
        reported << names;
    }
    // Left unset for the contact chooser, which then takes the buddies from the kit.
    std::optional<QVariantList> records;
    QList<QStringList> reported;
};

// The user's buddies on the fake kit, the chooser pushed on a navigation stack.
class ContactChooserTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        kits().messaging->loggedIn = true;
        kits().messaging->username = QStringLiteral("me");
        // A root screen lies underneath, so the chooser can leave the stack when it is done.
        nav = showInNavigation(new BaseViewController);
    }
    // Adds to the buddies already there, so it can be called repeatedly to build up a list. A
    // follow value of 0 marks a buddy the chooser leaves out.
    void buddies(const QList<std::pair<QString, int>>& list)
    {
        for (const auto& [name, follow] : list)
            kits().messaging->buddies << MessagingBuddy { name, follow };
    }
    template <class Chooser> Chooser* open(Chooser* chooser)
    {
        // Has to come before the push, because the delegate is asked for records while the chooser
        // loads.
        chooser->setDelegate(&opener);
        nav->pushViewController(chooser, false);
        harness::processEvents();
        return chooser;
    }
    static QStringList namesIn(const QVariantList& records)
    {
        QStringList names;
        for (const QVariant& r : records)
            names << ContactSelectionViewController::usernameOf(r);
        return names;
    }
    // Where the contact's row is in the main list.
    static IndexPath rowOf(ContactSelectionViewController* chooser, const QString& name)
    {
        for (int s = 0; s < chooser->dataSource().size(); ++s)
            for (int r = 0; r < chooser->dataSource()[s].size(); ++r)
                if (ContactSelectionViewController::usernameOf(chooser->dataSource()[s][r]) == name)
                    return { s, r };
        // A function that returns a value cannot use ASSERT, so the failure is recorded and the
        // test goes on with a default path.
        ADD_FAILURE() << name.toStdString();
        return {};
    }
    // Reads the names from the tiles themselves, in the order they were added to the strip.
    static QStringList chosenInStrip(ContactSelectionViewController* chooser)
    {
        QStringList names;
        for (auto* tile : chooser->footerScrollView()->widget()->findChildren<EMRemarkImageView*>())
            names << tile->remark();
        return names;
    }
    void search(ContactSelectionViewController* chooser, const QString& text)
    {
        chooser->searchBar()->textField()->setFocus();
        chooser->searchBar()->textField()->setText(text);
        // Results of the previous search may still be showing, so it waits until every row
        // contains the new text. Going from "U" to "u3", the old rows u1 and u3 do not pass, as
        // just one of the two matches.
        ASSERT_TRUE(harness::waitUntil([&] {
            const QStringList shown = namesIn(chooser->searchController()->resultsSource());
            return chooser->searchController()->isShowingResults() && !shown.isEmpty()
                && shown.filter(text, Qt::CaseInsensitive).size() == shown.size();
        }));
    }

    BaseNaviViewController* nav = nullptr;
    Opener opener;
};

TEST_F(ContactChooserTest, ContactsAreFiledByLetterIgnoringCaseAndTheIndexLeadsToTheirSection)
{
    buddies({ { "bob", 3 }, { "Alice", 1 }, { "adam", 2 }, { "nobody", 0 } });
    for (int i = 0; i < 20; ++i) // a list longer than the screen
        buddies({ { QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')), 1 } });
    auto* chooser = open(new ContactSelectionViewController);
    // A plain comparison would put "Alice" first, since capitals sort before small letters;
    // ignoring case puts "adam" first.
    EXPECT_EQ(namesIn(chooser->dataSource().value(0)), (QStringList { "adam", "Alice" }));
    EXPECT_EQ(namesIn(chooser->dataSource().value(1)), (QStringList { "bob" }));
    // Sections are numbered from A at 0, so 13 is N, where "nobody" would have been filed.
    EXPECT_TRUE(chooser->dataSource().value(13).isEmpty()) << "a buddy not followed is not offered";
    // The index leaves out letters without contacts, though their sections still exist in the
    // table.
    EXPECT_EQ(chooser->sectionIndex()->titles(), (QStringList { "A", "B", "C" }));
    // Section 3, for D, is empty, so its header takes no room.
    EXPECT_EQ(chooser->heightForHeaderInSection(chooser->tableView(), 3), 0);

    // The twenty contacts under C give the table enough length to bring the header of B right to
    // the top.
    chooser->sectionIndex()->scrollToTitle(1);
    EXPECT_EQ(chooser->tableView()->contentOffset().y(), chooser->tableView()->rectForHeaderInSection(1).top());
}

TEST_F(ContactChooserTest, MembersAreShownChosenAndLockedButOnlyNewContactsAreReported)
{
    buddies({ { "u1", 3 }, { "u3", 1 }, { "u4", 1 } });
    // u2 is a member but not a buddy, so it has no row and appears neither in the strip nor in the
    // count.
    auto* chooser = open(new ContactSelectionViewController({ "u1", "u2" }));
    platform::TableView* table = chooser->tableView();
    const IndexPath u1 = rowOf(chooser, "u1");
    const IndexPath u3 = rowOf(chooser, "u3");
    EXPECT_TRUE(table->cellForRowAtIndexPath(u1)->isSelected());
    EXPECT_FALSE(chooser->canEditRowAtIndexPath(table, u1));
    EXPECT_EQ(chosenInStrip(chooser), QStringList { "u1" });
    // The count includes members already in the group, not just new choices.
    EXPECT_EQ(chooser->doneButton()->text(), LocalizedStrings::format(QStringLiteral("doneWithCount"), 1));

    // Were the tap to toggle the row, u1 would drop out of the strip checked below.
    harness::tap(table->cellForRowAtIndexPath(u1)); // locked
    harness::tap(table->cellForRowAtIndexPath(u3));
    EXPECT_EQ(chosenInStrip(chooser), (QStringList { "u1", "u3" }));
    EXPECT_EQ(chooser->doneButton()->text(), LocalizedStrings::format(QStringLiteral("doneWithCount"), 2));
    settle(1000);
    harness::screenshot(window, QStringLiteral("group_chooser_strip"));

    harness::tap(chooser->doneButton());
    // Although two are chosen on screen, the member u1 is held back from the report.
    EXPECT_EQ(opener.reported, QList<QStringList> { { "u3" } });
    EXPECT_NE(nav->topViewController(), chooser);
}

TEST_F(ContactChooserTest, TheMarksMatchInTheListAndTheResults)
{
    buddies({ { "u1", 3 }, { "u3", 1 }, { "x9", 1 } });
    auto* chooser = open(new ContactSelectionViewController({ "u1" }));
    platform::TableView* table = chooser->tableView();
    // A capital letter finds the lower-case names; x9 is there to show that the filter leaves
    // something out.
    search(chooser, QStringLiteral("U"));
    platform::TableView* results = chooser->searchController()->searchResultsTableView();
    ASSERT_EQ(namesIn(chooser->searchController()->resultsSource()), (QStringList { "u1", "u3" }));
    EXPECT_TRUE(results->cellForRowAtIndexPath({ 0, 0 })->isSelected()) << "a member is chosen in the results too";
    EXPECT_FALSE(chooser->searchController()->canEditRowAtIndexPath(results, { 0, 0 }));

    // Chosen in the results, chosen in the list; a second choice adds nothing.
    harness::tap(results->cellForRowAtIndexPath({ 0, 1 }));
    EXPECT_TRUE(table->cellForRowAtIndexPath(rowOf(chooser, "u3"))->isSelected());
    // Choosing the same row again through the handler must not put a second u3 in the strip.
    chooser->searchController()->didSelectRowAtIndexPath(results, { 0, 1 });
    EXPECT_EQ(chosenInStrip(chooser), (QStringList { "u1", "u3" }));

    // A new search marks what is chosen; unchosen there, unchosen in the list.
    search(chooser, QStringLiteral("u3"));
    ASSERT_EQ(namesIn(chooser->searchController()->resultsSource()), QStringList { "u3" });
    // The results table is filled anew for each search, so the mark has to be restored from the
    // current choice.
    EXPECT_TRUE(results->cellForRowAtIndexPath({ 0, 0 })->isSelected());
    harness::tap(results->cellForRowAtIndexPath({ 0, 0 }));
    // Removing the choice in the results must reach the main list and the strip too.
    EXPECT_FALSE(table->cellForRowAtIndexPath(rowOf(chooser, "u3"))->isSelected());
    EXPECT_EQ(chosenInStrip(chooser), QStringList { "u1" });

    harness::tap(chooser->searchBar()->cancelButton());
    EXPECT_FALSE(chooser->searchController()->isShowingResults());
    EXPECT_EQ(chooser->searchBar()->text(), QString());
}

TEST_F(ContactChooserTest, DoneWithNothingChosenReportsAnEmptyListAndAChooserWithARowBlockReportsNothing)
{
    auto* chooser = open(new ContactSelectionViewController);
    // With nothing chosen the button shows the plain text, without a count of zero.
    EXPECT_EQ(chooser->doneButton()->text(), LocalizedStrings::text(QStringLiteral("ok")));
    harness::tap(chooser->doneButton());
    // Exactly one report, holding an empty list: done is reported even without a choice.
    EXPECT_EQ(opener.reported, QList<QStringList> { QStringList() });
    EXPECT_NE(nav->topViewController(), chooser);

    // The plain chooser: its delegate's records, one row's block instead of a choice.
    opener.reported.clear();
    // Given out of order and in mixed case, so the filing has to sort them: "al" goes to section 0
    // and "Bo" to section 1.
    opener.records = QVariantList { QStringLiteral("Bo"), QStringLiteral("al") };
    auto* plain = new EMChooseViewController;
    plain->setDefaultEditing(true);
    // Plain records have no known name, so the chooser needs this to get the text it files them
    // by.
    plain->setObjectComparisonStringBlock([](const QVariant& r) { return r.toString(); });
    QStringList picked;
    // With this block set, a tap passes the record here and does not add it to the choice.
    plain->setDidSelectRowAtIndexPathCompletion([&](const QVariant& r) { picked << r.toString(); });
    open(plain);
    EXPECT_EQ(plain->sectionIndexTitles(), (QStringList { "A", "B" }));
    harness::tap(plain->tableView()->cellForRowAtIndexPath({ 1, 0 }));
    EXPECT_EQ(picked, QStringList { "Bo" });
    harness::tap(plain->chooseButton());
    // The tapped "Bo" went to the block alone, so the report is still empty.
    EXPECT_EQ(opener.reported, QList<QStringList> { QStringList() });
}

} // namespace
