/*
 * Checks the small widgets of the contact and group screens one at a time, reading geometry,
 * visibility and text after each change of state. The widget tests build on a plain root window
 * that is exposed and active before the test body starts, so focus moves, key presses and taps
 * reach a real window. State is changed through setters and simulated input, then read back
 * through the widgets' accessors. Sorting names into index sections needs no window and runs
 * without the fixture.
 */
#include "Controllers/Groups/ContactView.h"
#include "Controllers/Groups/EMSearchBar.h"
#include "Controllers/Groups/EMSearchDisplayController.h"
#include "Controllers/Groups/EMTextView.h"
#include "Controllers/Groups/GettingMoreFooterView.h"
#include "Controllers/Groups/IndexedCollation.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/HudIndicators.h"
#include "support/Harness.h"

#include <QApplication>
#include <QTest>

namespace {

class GroupWidgetsTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        root = std::make_unique<QWidget>();
        root->resize(375, 667);
        root->show();
        // A child counts as visible only while its ancestors are shown, and focus needs an active
        // window. If either wait times out the assertion ends the setup and the test body does not
        // run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    }
    void TearDown() override
    {
        // Deletes the widgets parented to the root, which is why tests may create them with a bare
        // new. It runs before the base fixture is torn down.
        root.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<QWidget> root;
};

TEST_F(GroupWidgetsTest, ATileHasItsPictureInsetAndItsBadgeActsOnlyOnAChange)
{
    auto* tile = new ContactView(root.get());
    tile->setGeometry(0, 0, 60, 60);
    tile->show();
    // The 60 by 60 tile leaves 5 on either side of the picture, 10 above it and nothing below.
    EXPECT_EQ(tile->imageView()->geometry(), QRect(5, 10, 50, 50));
    // Integer division makes 50 / 3 equal 16: the strip starts at 34 and ends at 50, the height of
    // the picture.
    EXPECT_EQ(tile->remarkLabel()->geometry(), QRect(0, 50 - 50 / 3, 50, 50 / 3));
    EXPECT_EQ(tile->deleteButton()->geometry(), QRect(35, 3, 30, 30));
    EXPECT_FALSE(tile->deleteButton()->isVisible());

    // The badge is left alone when the state does not change.
    tile->setEditing(false);
    // Shows the badge directly, without telling the tile. Editing is already false, so a repeated
    // false must not hide it; going to true and back does.
    tile->deleteButton()->show();
    tile->setEditing(false);
    EXPECT_TRUE(tile->deleteButton()->isVisible());
    tile->setEditing(true);
    tile->setEditing(false);
    EXPECT_FALSE(tile->deleteButton()->isVisible());

    // A badge without a block does nothing; with one it names the tile's place.
    tile->setEditing(true);
    tile->setIndex(7);
    // Tapped before a block is set. The single 7 expected at the end also proves that this tap is
    // not kept and delivered later.
    harness::tap(tile->deleteButton());
    QList<qint64> deleted;
    tile->setDeleteContact([&](qint64 index) { deleted << index; });
    harness::tap(tile->deleteButton());
    EXPECT_EQ(deleted, QList<qint64> { 7 });
}

TEST_F(GroupWidgetsTest, TheTextViewShowsItsPlaceholderOnlyWhileItHoldsNothing)
{
    auto* view = new EMTextView(root.get());
    view->setGeometry(10, 10, 300, 80);
    // Gives the focus somewhere to go: editing in the view ends when this field takes it.
    auto* other = new QLineEdit(root.get());
    view->show();
    other->show();
    view->setPlaceholder(QStringLiteral("简介"));
    EXPECT_TRUE(view->isPlaceholderShown());
    // The placeholder on display is not content, so text() stays empty; the raw contents are read
    // with toPlainText() below.
    EXPECT_EQ(view->text(), QString());

    struct Step {
        QString typed; // what the user leaves in the view before ending editing
        QString text;
        bool placeholder;
    };
    // The steps share one view, each starting from what the last one left: placeholder, then
    // "abc", then the placeholder again.
    for (const Step& s :
        { Step { QStringLiteral("abc"), QStringLiteral("abc"), false }, Step { QString(), QString(), true },
            // Real content that equals the placeholder is the user's, in the real-text colour.
            Step { QStringLiteral("简介"), QStringLiteral("简介"), false } }) {
        // Has to be read before the focus arrives, because beginning to edit clears the
        // placeholder.
        const bool wasShown = view->isPlaceholderShown();
        view->setFocus();
        QApplication::processEvents();
        if (wasShown) {
            EXPECT_EQ(view->toPlainText(), QString()) << "beginning to edit clears the placeholder";
        }
        view->selectAll();
        // Everything is selected, so Backspace empties the view and inserted text replaces what
        // was there.
        if (s.typed.isEmpty())
            QTest::keyClick(view, Qt::Key_Backspace);
        else
            view->textCursor().insertText(s.typed);
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(view->text(), s.text) << s.typed.toStdString();
        EXPECT_EQ(view->isPlaceholderShown(), s.placeholder) << s.typed.toStdString();
        EXPECT_EQ(view->displayedColor(), s.placeholder ? view->placeholderColor() : QColor(Qt::black));
    }

    view->setText(QStringLiteral("abc"));
    view->setText(QString());
    // An empty text is ignored here: the earlier "abc" stays and the placeholder does not return.
    EXPECT_EQ(view->text(), QStringLiteral("abc"));
}

TEST_F(GroupWidgetsTest, TheFooterShowsTheSpinnerOrTheTextOfItsState)
{
    // Lives on the stack although it has a parent. It is destroyed when the test returns, before
    // the root, and so is not deleted twice.
    GettingMoreFooterView footer(root.get());
    footer.setGeometry(0, 0, 375, 40);
    footer.show();
    struct Step {
        qint64 state;
        bool spinner;
        bool label;
    };
    // State 1 hides both parts, 2 runs the spinner, and 3, 4 and 9 show the label. One footer
    // passes through them all, so each step also checks that the previous state's parts are put
    // away.
    for (const Step& s : { Step { 2, true, false }, Step { 3, false, true }, Step { 1, false, false },
             Step { 4, false, true }, Step { 9, false, true } }) {
        footer.setState(s.state);
        EXPECT_EQ(footer.state(), s.state);
        EXPECT_EQ(footer.activity()->isVisible(), s.spinner) << s.state;
        EXPECT_EQ(footer.activity()->isAnimating(), s.spinner) << s.state;
        EXPECT_EQ(footer.label()->isVisible(), s.label) << s.state;
    }
    // The loop ends on 9, so this is the text of that state.
    EXPECT_EQ(footer.label()->text(), LocalizedStrings::text(QStringLiteral("loadDataFailed")));
    footer.setState(3);
    EXPECT_EQ(footer.label()->text(), LocalizedStrings::text(QStringLiteral("noMore")));
}

TEST_F(GroupWidgetsTest, TheSearchBarTitlesItsCancelButtonOnlyOnceItHasOne)
{
    auto* bar = new EMSearchBar(root.get());
    bar->setGeometry(0, 0, 375, 44);
    bar->show();
    // A margin of 8 all round: 375 - 16 = 359 wide and 44 - 16 = 28 high.
    EXPECT_EQ(bar->textField()->geometry(), QRect(8, 8, 359, 28));
    bar->setCancelButtonTitle(QStringLiteral("好"));
    // Setting a title must not create the button; it is set again below, once there is one.
    EXPECT_EQ(bar->cancelButton(), nullptr);
    bar->setShowsCancelButton(true);
    bar->setCancelButtonTitle(QStringLiteral("好"));
    EXPECT_EQ(bar->cancelButton()->text(), QStringLiteral("好"));
    EXPECT_EQ(bar->textField()->width(), 375 - 16 - EMSearchBar::kCancelWidth);
}

TEST_F(GroupWidgetsTest, ResultsWithoutBlocksAreEmptyRowsThatCannotBeEdited)
{
    auto* bar = new EMSearchBar(root.get());
    bar->setGeometry(0, 0, 375, 44);
    bar->show();
    EMSearchDisplayController search(bar, root.get());
    // Filled by hand, so the two rows do not depend on what a search finds.
    search.resultsSource() << QStringLiteral("a") << QStringLiteral("b");
    EXPECT_EQ(search.editingStyle(), EMSearchDisplayController::kEditingStyleDelete);
    EXPECT_EQ(search.searchResultsTitle(), LocalizedStrings::text(QStringLiteral("searchResults")));
    EXPECT_FALSE(search.isShowingResults());

    bar->textField()->setFocus();
    QTest::keyClicks(bar->textField(), QStringLiteral("x"));
    ASSERT_TRUE(search.isShowingResults());
    platform::TableView* results = search.searchResultsTableView();
    // The results start right under the bar and take the remaining 623 of the window's height.
    EXPECT_EQ(results->geometry(), QRect(0, 44, 375, 667 - 44));
    results->reloadData();
    EXPECT_EQ(results->numberOfRowsInSection(0), 2);
    platform::TableViewCell* cell = results->cellForRowAtIndexPath({ 0, 1 });
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("ContactListCell"));
    EXPECT_EQ(results->rectForRowAtIndexPath({ 0, 1 }).height(), 50);
    // The editing style is delete, yet with no block to ask, the row refuses editing.
    EXPECT_FALSE(search.canEditRowAtIndexPath(results, { 0, 1 }));
    harness::tap(cell); // no block: nothing happens

    search.setActive(false);
    EXPECT_FALSE(search.isShowingResults());
}

TEST(IndexedCollationTest, LatinUnderItsLetterChineseUnderItsPinyinAndTheRestUnderHash)
{
    const QStringList& titles = IndexedCollation::sectionTitles();
    ASSERT_EQ(titles.size(), 27);
    EXPECT_EQ(titles.last(), QStringLiteral("#"));
    struct Case {
        QString name;
        QString section;
    };
    // Case is ignored for Latin letters. 张 is read zhang and goes under Z, 李 is read li and goes
    // under L. Digits, the underscore and the accented É fall under the hash; É is not folded to
    // E.
    for (const Case& c : { Case { "bob", "B" }, Case { "Alice", "A" }, Case { "zoe", "Z" }, Case { "张医生", "Z" },
             Case { "李明", "L" }, Case { "7号", "#" }, Case { "_x", "#" }, Case { "Émile", "#" } }) {
        EXPECT_EQ(titles.value(IndexedCollation::sectionForString(c.name)), c.section) << c.name.toStdString();
    }
    // An empty name has no section, so the result must be checked before it is used as an index.
    EXPECT_EQ(IndexedCollation::sectionForString(QString()), -1);
}

} // namespace
