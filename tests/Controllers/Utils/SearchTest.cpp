/*
 * Covers searching from the worker that filters a list up to the bar and the results screen. The
 * worker tests queue searches on the one shared RealtimeSearchUtil and collect what its result
 * block delivers on another thread, so Deliveries and Gate guard their state with a mutex. The
 * screen tests run in a navigation window: typing in the bar reaches a delegate, and the results
 * table asks optional blocks for its cells, heights and editing rules. They call the table's
 * handlers directly as well as sending real presses.
 */
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Controllers/Utils/Screens/QRVSearchViewController.h"
#include "Controllers/Utils/Text/RealtimeSearchUtil.h"
#include "Controllers/Utils/Widgets/QRVSearchBar.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/ViewController.h"
#include "support/Harness.h"

#include <QCoreApplication>
#include <QThread>
#include <QToolButton>
#include <condition_variable>
#include <mutex>

namespace {

// What the search worker delivered, in order, and on which thread.
struct Deliveries {
    // Guards both fields below, since blocks run on the worker while the test thread counts.
    std::mutex mutex;
    QList<std::optional<QVariantList>> results;
    int offGuiThread = 0;

    // The returned block keeps a pointer to this object, so the object must outlive each search it
    // is passed to.
    RealtimeSearchUtil::ResultBlock block()
    {
        return [this](const std::optional<QVariantList>& r) {
            std::lock_guard lock(mutex);
            results << r;
            // The comparison adds 1 for a call off the GUI thread and 0 for a call on it.
            offGuiThread += QThread::currentThread() != QCoreApplication::instance()->thread();
        };
    }
    int count()
    {
        std::lock_guard lock(mutex);
        return int(results.size());
    }
    // Waits until at least n results are in. The tests pass the number of searches they queued, so
    // after success nothing more is due and they read results without the lock.
    bool waitFor(int n)
    {
        return harness::waitUntil([&] { return count() >= n; });
    }
};

// Holds the search worker inside a search until released.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // Both flags are read and written under the mutex and only ever go from false to true.
    bool entered = false;
    bool open = false;

    RealtimeSearchUtil::Selector selector()
    {
        // Runs on the worker for each item. The first call reports that it has entered and blocks
        // there; once open is set, the remaining items pass straight through with their own text.
        return [this](const QVariant& item) -> std::optional<QString> {
            std::unique_lock lock(mutex);
            entered = true;
            changed.notify_all();
            // Waiting gives up the mutex, which lets waitEntered and release take it while the
            // worker is held.
            changed.wait(lock, [this] { return open; });
            return item.toString();
        };
    }
    bool waitEntered()
    {
        std::unique_lock lock(mutex);
        // The predicate covers a worker that entered before this call, and the five seconds keep a
        // search that never starts from hanging the test.
        return changed.wait_for(lock, std::chrono::seconds(5), [this] { return entered; });
    }
    // Opens the gate for good; there is no way to close it again, so each test needs its own Gate.
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// Builds the list from UTF-8 literals, each stored as a QString, the type a search without a
// selector can match.
QVariantList texts(std::initializer_list<const char*> list)
{
    QVariantList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// Lives as long as the program, so a queued search can still find it when its turn comes.
const auto kFlowers = std::make_shared<const QVariantList>(texts({ "Lily", "Rose", "Tulip" }));

TEST(RealtimeSearch, MatchesPartsOfTextsIgnoringCase)
{
    RealtimeSearchUtil& util = RealtimeSearchUtil::currentUtil();
    Deliveries got;
    // "LI" is found inside both Lily and Tulip, but not in Rose.
    util.realtimeSearchWithSource(kFlowers, QStringLiteral("LI"), {}, got.block());
    // An empty text is still a search: it goes through the worker and matches the whole list,
    // unlike a missing text, which is answered at once.
    util.realtimeSearchWithSource(kFlowers, QStringLiteral(""), {}, got.block());
    // With a selector: the item's text; an item without one never matches.
    const auto people = std::make_shared<const QVariantList>(QVariantList { 7, QStringLiteral("Alice"), 9 });
    // Gives 7 the text MALIK, which contains "li", and gives 9 no text. The results hold the
    // original items, so 7 comes back as a number and not as its text.
    const auto name = [](const QVariant& item) -> std::optional<QString> {
        if (item.typeId() == QMetaType::Int)
            return item.toInt() == 7 ? std::optional<QString>(QStringLiteral("MALIK")) : std::nullopt;
        return item.toString();
    };
    util.realtimeSearchWithSource(people, QStringLiteral("li"), name, got.block());
    // Without one, what is not a text is skipped.
    util.realtimeSearchWithSource(people, QStringLiteral("a"), {}, got.block());
    // The results are read by position, so all four must have arrived first.
    ASSERT_TRUE(got.waitFor(4));
    EXPECT_EQ(got.results.at(0), texts({ "Lily", "Tulip" }));
    EXPECT_EQ(got.results.at(1), *kFlowers);
    EXPECT_EQ(got.results.at(2), (QVariantList { 7, QStringLiteral("Alice") }));
    EXPECT_EQ(got.results.at(3), (QVariantList { QStringLiteral("Alice") }));
    EXPECT_EQ(got.offGuiThread, 4);

    // Without a text or a list the block hears at once, here, with the list.
    Deliveries now;
    util.realtimeSearchWithSource(kFlowers, std::nullopt, {}, now.block());
    util.realtimeSearchWithSource(nullptr, QStringLiteral("li"), {}, now.block());
    // There is no waiting here on purpose: both blocks must have run before their calls returned.
    ASSERT_EQ(now.count(), 2);
    EXPECT_EQ(now.results.at(0), *kFlowers);
    // A missing list is passed on as no value, which differs from an empty list of matches.
    EXPECT_EQ(now.results.at(1), std::nullopt);
    EXPECT_EQ(now.offGuiThread, 0);
}

TEST(RealtimeSearch, QuickTextsDeliverEveryResultInOrder)
{
    RealtimeSearchUtil& util = RealtimeSearchUtil::currentUtil();
    Deliveries got;
    // Each text occurs in just one flower, so the results show both that no search was dropped for
    // a newer one and that the order was kept.
    util.realtimeSearchWithSource(kFlowers, QStringLiteral("o"), {}, got.block());
    util.realtimeSearchWithSource(kFlowers, QStringLiteral("u"), {}, got.block());
    util.realtimeSearchWithSource(kFlowers, QStringLiteral("y"), {}, got.block());
    ASSERT_TRUE(got.waitFor(3));
    EXPECT_EQ(
        got.results, (QList<std::optional<QVariantList>> { texts({ "Rose" }), texts({ "Tulip" }), texts({ "Lily" }) }));
}

TEST(RealtimeSearch, AStopLeavesAQueuedSearchAndAReleasedListGivesNothing)
{
    RealtimeSearchUtil& util = RealtimeSearchUtil::currentUtil();
    Gate gate;
    Deliveries got;
    // The gate holds this search at its first item, so the ones queued below cannot start yet.
    util.realtimeSearchWithSource(kFlowers, QStringLiteral("l"), gate.selector(), got.block());
    // Queuing has to wait until the worker is inside the first search; otherwise the stop and the
    // reset might come before it had begun.
    ASSERT_TRUE(gate.waitEntered());
    // This is the only strong reference the test holds, so resetting it frees the list unless the
    // queue keeps one.
    auto owned = std::make_shared<const QVariantList>(texts({ "Lily" }));
    util.realtimeSearchWithSource(owned, QStringLiteral("l"), {}, got.block());
    util.realtimeSearchWithSource(kFlowers, QStringLiteral("r"), {}, got.block());
    // The stop comes while one search is running and two are waiting, and all three must still
    // deliver.
    util.realtimeSearchStop();
    owned.reset(); // its owner lets the second list go before that search runs
    gate.release();
    ASSERT_TRUE(got.waitFor(3));
    EXPECT_EQ(got.results.at(0), texts({ "Lily", "Tulip" }));
    // Lily contains "l", so an empty result shows that the queued search did not keep the list
    // alive. The block is called all the same, which lets a caller count on an answer.
    EXPECT_EQ(got.results.at(1), QVariantList());
    EXPECT_EQ(got.results.at(2), texts({ "Rose" }));
}

TEST(RealtimeSearch, StringTest)
{
    // An absent text and an empty one are separate inputs with different outcomes, hence the
    // optionals.
    struct Case {
        std::optional<QString> search, text;
        bool match;
    };
    // A missing value on either side never matches, while an empty search text matches even an
    // empty string. Case is ignored, so "OS" is found in "rose", but a space counts as a
    // character, so "ro se" is not.
    const Case cases[] = {
        { std::nullopt, QStringLiteral("a"), false },
        { QStringLiteral("a"), std::nullopt, false },
        { QStringLiteral(""), QStringLiteral(""), true },
        { QStringLiteral(""), QStringLiteral("Rose"), true },
        { QStringLiteral("r"), QStringLiteral(""), false },
        { QStringLiteral("OS"), QStringLiteral("rose"), true },
        { QStringLiteral("李"), QStringLiteral("张李"), true },
        { QStringLiteral("ro se"), QStringLiteral("rose"), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RealtimeSearchUtil::realtimeSearchString(c.search, c.text), c.match)
            << c.search.value_or(QStringLiteral("(none)")).toStdString() << " in "
            << c.text.value_or(QStringLiteral("(none)")).toStdString();
}

// Writes text changes and cancels into one list, so a test can check their order relative to each
// other as well as their number.
struct BarListener final : QRVSearchBarDelegate {
    QStringList heard;
    void searchBarTextDidChange(QRVSearchBar*, const QString& text) override { heard << text; }
    void searchBarCancelButtonClicked(QRVSearchBar*) override { heard << QStringLiteral("<cancel>"); }
};

// A screen in the app's navigation stack whose content starts under the bar, as the chat tab's.
class SearchScreens : public harness::WindowTest {
protected:
    // Creates a screen and shows it in the navigation stack. The title and background are set
    // before it appears; callers then place the bar at the top of its view.
    platform::ViewController* showScreen()
    {
        auto* screen = new platform::ViewController;
        screen->setTitle(QStringLiteral("消息"));
        // Keeps the content below the navigation bar, so a search bar at (0, 0) is not hidden
        // under it.
        screen->setExtendsUnderTopBar(false);
        fillBackground(screen->view(), QColor(248, 248, 248));
        showInNavigation(screen);
        return screen;
    }
};

TEST_F(SearchScreens, TheBarSearchesWhatIsTypedAndCancelsWhenItIsGone)
{
    platform::ViewController* screen = showScreen();
    QRVSearchBar* bar = QRVSearchBar::searchBarWithSearchImageName(
        QStringLiteral("search_green.png"), QStringLiteral("搜索"), QPoint(0, 0), screen->view());
    bar->show();
    BarListener listener;
    bar->setDelegate(&listener);
    // The parts fill the bar exactly: the field starts at 42 and is 333 wide, reaching 375, and
    // its 43 points of height leave the last row of the 44 for the hairline.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 375, 44));
    EXPECT_EQ(bar->iconView()->geometry(), QRect(10, 7, 30, 30));
    EXPECT_FALSE(bar->iconView()->pixmap().isNull());
    EXPECT_EQ(bar->textField()->geometry(), QRect(42, 0, 333, 43));
    EXPECT_EQ(bar->hairline()->geometry(), QRect(0, 43, 375, 1));
    harness::screenshot(window, QStringLiteral("search_bar_placeholder"));

    // The field takes the focus first so that key events go to it.
    bar->textField()->setFocus();
    harness::typeText(bar->textField(), QStringLiteral("Li"));
    harness::screenshot(window, QStringLiteral("search_bar_typing"));
    // The first backspace leaves "L", reported as a change. The second empties the field, which is
    // reported as a cancel and not as a change to an empty text.
    QTest::keyClick(bar->textField(), Qt::Key_Backspace);
    QTest::keyClick(bar->textField(), Qt::Key_Backspace);
    EXPECT_EQ(listener.heard,
        (QStringList { QStringLiteral("L"), QStringLiteral("Li"), QStringLiteral("L"), QStringLiteral("<cancel>") }));

    listener.heard.clear();
    harness::typeText(bar->textField(), QStringLiteral("Ro"));
    // The clear button belongs to the line edit and has no accessor, so it is found as the visible
    // tool button among the field's children.
    QToolButton* clear = nullptr;
    for (QToolButton* b : bar->textField()->findChildren<QToolButton*>()) {
        if (b->isVisible())
            clear = b;
    }
    ASSERT_NE(clear, nullptr);
    // Lets pending layout and show events finish so that the button is in place for the click.
    harness::processEvents();
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(listener.heard, (QStringList { QStringLiteral("R"), QStringLiteral("Ro"), QStringLiteral("<cancel>") }));
    EXPECT_TRUE(bar->textField()->text().isEmpty());
    // A text set by the app is no edit.
    bar->textField()->setText(QStringLiteral("x"));
    // The count stays at the three entries from typing and clearing, so an app can fill the field
    // without starting a search.
    EXPECT_EQ(listener.heard.size(), 3);
}

// Keeps the index path of each long press, so a test can tell both whether a press arrived and for
// which row.
struct LongPressListener final : BaseTableCellDelegate {
    QList<platform::IndexPath> pressed;
    void cellImageViewLongPressAtIndexPath(const platform::IndexPath& indexPath) override { pressed << indexPath; }
};

TEST_F(SearchScreens, ResultsListDefaultsAndBlocks)
{
    platform::ViewController* owner = showScreen();
    QRVSearchBar* bar = QRVSearchBar::searchBarWithSearchImageName(
        QStringLiteral("search_green.png"), QStringLiteral("搜索"), QPoint(0, 0), owner->view());
    bar->show();
    auto* results = new QRVSearchViewController(owner, owner->view());
    // Puts the results directly below the search bar so that the field stays usable.
    results->move(0, QRVSearchBar::kHeight);
    results->show();
    // The geometry is relative to the results view, so it starts at 0 although that view was moved
    // down.
    EXPECT_EQ(results->tableView()->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(results->tableView()->style(), platform::TableView::Style::Grouped);
    EXPECT_EQ(results->tableView()->separatorStyle(), platform::TableView::SeparatorStyle::None);
    EXPECT_EQ(results->editingStyle, QRVSearchViewController::EditingStyle::Delete);
    // Assigning the source does not redraw the list; reloadData makes the table ask for its rows
    // again.
    results->resultsSource = texts({ "Lily", "Tulip" });
    results->tableView()->reloadData();
    harness::processEvents();
    // Gives the test the object that answers the table's questions, so rules such as editing can
    // be checked without gestures.
    QRVSearchViewController::Table& table = results->table();
    platform::TableView* tv = results->tableView();
    // No blocks: empty rows of the plain cell, 50 points high under a 10-point header.
    ASSERT_EQ(tv->numberOfRowsInSection(0), 2);
    // Index paths are section first, then row, so this is the second row of section 0. The cast
    // also proves which cell class the default uses.
    auto* row = dynamic_cast<BaseTableViewCell*>(tv->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reuseIdentifier(), QRVSearchViewController::kCellIdentifier);
    EXPECT_EQ(tv->rectForRowAtIndexPath({ 0, 1 }).height(), 50);
    EXPECT_EQ(tv->rectForHeaderInSection(0).height(), 10);
    EXPECT_FALSE(table.canEditRowAtIndexPath(tv, { 0, 0 }));
    // The editing style is answered separately from whether a row may be edited: row 0 reports
    // Delete here although editing it is refused.
    EXPECT_EQ(table.editingStyleForRowAtIndexPath(tv, { 0, 0 }), QRVSearchViewController::EditingStyle::Delete);

    QStringList events;
    // Takes a cell from the table's reuse pool and creates one only when the pool has none. A
    // reused cell still carries its former row's content, so picture and text are set on both
    // paths.
    results->cellForRowAtIndexPathCompletion = [&](platform::TableView* t, const platform::IndexPath& ip) {
        platform::TableViewCell* cell = t->dequeueReusableCell(QStringLiteral("ContactListCell"));
        if (!cell)
            cell = new BaseTableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("ContactListCell"));
        cell->imageView()->setPixmap(platform::imageNamed(QStringLiteral("user_24")));
        cell->textLabel()->setText(results->resultsSource.at(ip.row).toString());
        return cell;
    };
    results->heightForRowAtIndexPathCompletion = [](platform::TableView*, const platform::IndexPath&) { return 60; };
    // Allows editing for row 1 only, so the checks below show that the row is really passed to the
    // block.
    results->canEditRowAtIndexPath = [](platform::TableView*, const platform::IndexPath& ip) { return ip.row == 1; };
    results->didSelectRowAtIndexPathCompletion = [&](platform::TableView*, const platform::IndexPath& ip) {
        events << QStringLiteral("select %1").arg(ip.row);
    };
    results->didDeselectRowAtIndexPathCompletion = [&](platform::TableView*, const platform::IndexPath& ip) {
        events << QStringLiteral("deselect %1").arg(ip.row);
    };
    // The blocks capture the local events list by reference, so they must not be called after this
    // test has returned.
    results->scrollViewWillBeginDragging = [&](platform::TableView*) { events << QStringLiteral("drag"); };
    results->editingStyle = QRVSearchViewController::EditingStyle::None;
    // This bar has no delegate here, so typing only fills the field for the screenshot; the rows
    // come from the source set next.
    harness::typeText(bar->textField(), QStringLiteral("li"));
    results->resultsSource = texts({ "Lily", "Tulip", "Alice" });
    // Needed after the blocks are set too, since the rows on display were built with the default
    // cell and height.
    tv->reloadData();
    harness::processEvents();
    EXPECT_EQ(tv->rectForRowAtIndexPath({ 0, 2 }).height(), 60);
    EXPECT_TRUE(table.canEditRowAtIndexPath(tv, { 0, 1 }));
    EXPECT_FALSE(table.canEditRowAtIndexPath(tv, { 0, 0 }));
    EXPECT_EQ(table.editingStyleForRowAtIndexPath(tv, { 0, 0 }), QRVSearchViewController::EditingStyle::None);
    // Fetched again after the reload, because the cell obtained earlier belongs to the old rows.
    auto* tulip = dynamic_cast<BaseTableViewCell*>(tv->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_NE(tulip, nullptr);
    EXPECT_EQ(tulip->textLabel()->text(), QStringLiteral("Tulip"));
    // The plain row: picture, text beside it, the hairline along the bottom.
    EXPECT_EQ(tulip->imageView()->geometry(), QRect(10, 8, 34, 34));
    // The picture ends at 10 + 34 = 44, and a gap of 10 puts the text at 54.
    EXPECT_EQ(tulip->textLabel()->x(), 54);
    // The row is now 60 high, so a one-point line along the bottom starts at 59.
    EXPECT_EQ(tulip->bottomLineView()->geometry(), QRect(0, 59, tulip->contentView()->width(), 1));
    harness::screenshot(window, QStringLiteral("search_results"));

    // Called directly, each handler must run its block exactly once and with the row it was given.
    table.didSelectRowAtIndexPath(tv, { 0, 2 });
    table.didDeselectRowAtIndexPath(tv, { 0, 2 });
    table.scrollViewWillBeginDragging(tv);
    EXPECT_EQ(
        events, (QStringList { QStringLiteral("select 2"), QStringLiteral("deselect 2"), QStringLiteral("drag") }));

    // A long press reaches the delegate only when the row's index path is set too.
    LongPressListener listener;
    tulip->setDelegate(&listener);
    // A point inside the 60-point row, converted to window coordinates because the press is sent
    // to the window.
    const QPoint at = tulip->mapTo(window, QPoint(100, 25));
    press(at);
    // Holds the press for 600 ms before letting go. The same hold is recognised below, so the
    // first one goes unheard because of the missing index path and not because it was too short.
    advance(600);
    release(at);
    EXPECT_TRUE(listener.pressed.isEmpty());
    // Cells do not learn their position from the table here, so whoever builds a row has to set
    // this for long presses to be reported.
    tulip->indexPath = platform::IndexPath { 0, 1 };
    press(at);
    advance(600);
    release(at);
    // Exactly one entry proves that the earlier press was dropped, not delivered late, and that a
    // single hold reports once.
    EXPECT_EQ(listener.pressed, (QList<platform::IndexPath> { { 0, 1 } }));
}

} // namespace
