/*
 * Types, pastes, moves focus and taps in real widgets and checks what their callbacks report. The
 * text view asks a handler before it changes its text, so the test compares the offers with the
 * text that results. Focus changes are watched through the notification service. The grid's data
 * source hands out cells by reuse identifier, and a counter in the cell factory shows when new
 * ones are made.
 */
#include "Platform/Services.h"
#include "Platform/ui/CollectionView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/PlaceholderTextView.h"
#include "support/Harness.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace platform;

namespace {

class ChatInputWidgets : public harness::AppTest { };

TEST_F(ChatInputWidgets, TextViewOffersEachChangeAsARangeAndARefusalLeavesTextAndCursor)
{
    PlaceholderTextView view;
    view.resize(200, 36);
    view.show();
    QList<std::tuple<int, int, QString>> offered;
    bool allow = true;
    // allow is captured by reference, so setting it to false further down makes the same handler
    // refuse.
    view.setShouldChangeText([&](int position, int length, const QString& replacement) {
        offered.append({ position, length, replacement });
        return allow;
    });
    int changes = 0;
    QObject::connect(&view, &QTextEdit::textChanged, [&] { ++changes; });

    QTest::keyClicks(&view, QStringLiteral("abcd"));
    QTextCursor cursor = view.textCursor();
    // Selects from position 1 to 3, the "bc" of "abcd", for the paste to replace.
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    view.paste();
    QTest::keyClick(&view, Qt::Key_Backspace);
    // The paste turns "abcd" into "aXYZd"; the cursor then stands at 4 and Backspace removes the
    // Z.
    EXPECT_EQ(view.text(), QStringLiteral("aXYd"));
    using Offer = std::tuple<int, int, QString>;
    // The first four offers are the typed letters. Backspace is offered as the removal of one
    // character at 3 with an empty replacement.
    EXPECT_EQ(offered.mid(4), (QList<Offer> { { 1, 2, "XYZ" }, { 3, 1, "" } }));
    // Four letters, one paste and one Backspace; the paste counts once although it removes two
    // characters and inserts three.
    EXPECT_EQ(changes, 6);

    allow = false;
    cursor.setPosition(1);
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, QStringLiteral("q"));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.text(), QStringLiteral("aXYd"));
    EXPECT_EQ(view.textCursor().position(), 1);
    EXPECT_EQ(std::get<2>(offered.last()), QStringLiteral("\n"));
    EXPECT_EQ(changes, 6);

    // With an empty text the Return key does nothing at all when it needs a text.
    view.setEnablesReturnKeyAutomatically(true);
    view.setText(QString());
    const auto before = offered.size();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(offered.size(), before);
}

TEST_F(ChatInputWidgets, FocusOnATextInputAnnouncesAKeyboardZeroHighAtTheBottom)
{
    QList<KeyboardFrameChange> changes;
    Services::notifications().addObserver(UIKeyboardWillChangeFrameNotification, qApp,
        [&](const Notification& n) { changes << KeyboardFrameChange::from(n); });
    QWidget window;
    auto* view = new PlaceholderTextView(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // setFocus() takes effect at once only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    other->setFocus();
    Services::notifications().removeObserver(qApp);
    // One change for gaining the focus and one for losing it to a widget that takes no text.
    ASSERT_EQ(changes.size(), 2);
    for (const KeyboardFrameChange& c : changes) {
        EXPECT_EQ(c.end.height(), 0);
        EXPECT_EQ(c.begin.y(), 667);
        EXPECT_EQ(c.end.y(), 667);
    }
}

struct Grid : CollectionViewDataSource, CollectionViewDelegate {
    int count = 0;
    int made = 0;
    QList<int> selected;
    int numberOfItemsInSection(CollectionView*, int) override { return count; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, int item) override
    {
        return view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), item);
    }
    void didSelectItemAtIndexPath(CollectionView*, int item) override { selected << item; }
};

TEST_F(ChatInputWidgets, CollectionViewSpreadsRowsReusesCellsAndReportsTaps)
{
    Grid grid;
    CollectionView view;
    view.resize(320, 200);
    view.setItemSize(QSizeF(67.5, 67.5));
    view.setSectionInset(QMarginsF(5, 5, 5, 5));
    view.setDataSource(&grid);
    view.setDelegate(&grid);
    // Counts the cells really made, so a reuse leaves the number as it was.
    view.registerClass(QStringLiteral("cell"), [&] {
        ++grid.made;
        return new CollectionViewCell;
    });
    grid.count = 5;
    view.reloadData();
    view.show();
    EXPECT_EQ(view.frameForItem(0), QRectF(5, 5, 67.5, 67.5));
    // The width between the insets is 310 and four cells take 270, so the remaining 40 make three
    // gaps of 13.33; the fourth cell starts at 247.5 and ends at 315.
    EXPECT_EQ(view.frameForItem(3).right(), 315); // four spread over the width between the insets
    // The fifth cell starts a second row at the left inset, at 5 + 67.5 + 10 = 82.5.
    EXPECT_EQ(view.frameForItem(4), QRectF(5, 82.5, 67.5, 67.5));
    EXPECT_EQ(view.contentHeight(), 5 + 67.5 + 10 + 67.5 + 5);

    grid.count = 3;
    view.reloadData();
    // The reload to three items makes do with the five cells made before.
    EXPECT_EQ(grid.made, 5);
    EXPECT_EQ(view.visibleCells().size(), 3);
    harness::tap(view.cellForItemAtIndexPath(2));
    EXPECT_EQ(grid.selected, QList<int> { 2 });
}

} // namespace
