/*
 * Drives the chat input bar with taps, key presses, text changes and posted keyboard frames, and
 * checks what it shows and what it tells its delegate. The fixture puts a 46-high bar at the
 * bottom of a 375 by 667 screen and gives it a recording delegate, whose lists the tests then
 * compare. Animations are stepped with advance(), so a moving bar or a fade can be looked at
 * halfway. The more panel and the face and record views are also asked directly for their layout
 * and rules.
 */
#include "Controllers/Chat/DXChatBarMoreView.h"
#include "Controllers/Chat/DXFaceView.h"
#include "Controllers/Chat/DXMessageToolBar.h"
#include "Controllers/Chat/DXRecordView.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/PlaceholderTextView.h"
#include "support/Harness.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

using namespace platform;

namespace {

// Writes down the bar's reports in order. The recording steps and the record switch share one
// list, so their order against each other can be checked.
struct Owner : DXMessageToolBarDelegate {
    QList<int> heights;
    QStringList sent;
    QStringList events;
    // Runs inside the cancel report, so a test can see the state at that moment, before the
    // release has been fully handled.
    std::function<void()> onCancel;
    void didChangeFrameToHeight(int toHeight) override { heights << toHeight; }
    void didSendText(const QString& text) override { sent << text; }
    void didStyleChangeToRecord(bool on) override { events << (on ? "record on" : "record off"); }
    void didStartRecordingVoiceAction(QWidget*) override { events << "start"; }
    void didFinishRecoingVoiceAction(QWidget*) override { events << "finish"; }
    void didCancelRecordingVoiceAction(QWidget*) override
    {
        events << "cancel";
        if (onCancel)
            onCancel();
    }
    void didDragOutsideAction(QWidget*) override { events << "out"; }
    void didDragInsideAction(QWidget*) override { events << "in"; }
};

// Down, the keyboard's top edge lies at 667, just below the screen; up, it lies at 451, and 451 +
// 216 = 667.
const QRectF kDown(0, 667, 375, 216);
const QRectF kUp(0, 451, 375, 216);

// The bar is given the address of owner, so owner has to outlive it: TearDown deletes the screen,
// and with it the child bar, while the fixture's members still exist.
class MessageToolBar : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        screen = std::make_unique<QWidget>();
        screen->resize(375, 667);
    }
    void TearDown() override
    {
        screen.reset();
        AppTest::TearDown();
    }

    // The bar as the chat screen places it: at the screen's bottom, its owner's buttons given first.
    DXMessageToolBar* place(bool withOptionalButtons = false)
    {
        auto* made = new DXMessageToolBar(QRect(0, 667 - 46, 375, 46));
        if (withOptionalButtons) {
            made->styleChangeButton = new Button();
            made->styleChangeButton->setGeometry(8, 5, 36, 36);
            made->faceButton = new Button();
            made->faceButton->setGeometry(286, 5, 36, 36);
        }
        made->delegate = &owner;
        made->setParent(screen.get());
        screen->show();
        // An activated window hands its focus to the first text input; on the phone nothing has focus
        // until it is tapped.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        made->inputTextView()->clearFocus();
        // Drops heights reported during placing, so a test's list begins with its own first
        // change.
        owner.heights.clear();
        return made;
    }

    std::unique_ptr<QWidget> screen;
    Owner owner;
};

TEST_F(MessageToolBar, KeepsItsHeightAtLeastTheRowAndGrowsUpwardsToTheLimit)
{
    EXPECT_EQ(DXMessageToolBar(QRect(0, 0, 375, 30)).height(), 46);
    DXMessageToolBar* bar = place();
    EXPECT_EQ(bar->inputTextView()->geometry(), QRect(50, 5, 275, 36));
    EXPECT_EQ(bar->sendButton()->geometry(), QRect(331, 5, 36, 36));

    // The bar adds 5 above and 5 below the text and keeps the text between 36 and 200: 80 gives
    // 90, 250 is cut to 200 and gives 210, 20 is raised to 36 and gives 46.
    struct Step {
        int textHeight, barHeight;
    };
    // Each step moves the top edge by what the bar grew, so its bottom stays at the screen's.
    for (const Step& step : { Step { 80, 90 }, Step { 250, 210 }, Step { 20, 46 } }) {
        owner.heights.clear();
        bar->willShowInputTextViewToHeight(step.textHeight);
        EXPECT_EQ(bar->height(), step.barHeight) << step.textHeight;
        // QRect::bottom() is y + height - 1, so a bar ending at 667 answers 666.
        EXPECT_EQ(bar->geometry().bottom(), 666) << step.textHeight;
        EXPECT_EQ(bar->toolbarView()->height(), step.barHeight);
        // 41 is the button's 36 plus the 5 below it: in a bar 90 high it sits at 49, keeping to
        // the bottom as the text grows.
        EXPECT_EQ(bar->sendButton()->y(), step.barHeight - 41);
        EXPECT_EQ(owner.heights, QList<int> { step.barHeight });
    }

    // Lines typed make the text view grow the same way, and emptying it brings the row back.
    bar->inputTextView()->setText(QStringLiteral("1\n2\n3"));
    EXPECT_GT(bar->height(), 46);
    EXPECT_EQ(bar->geometry().bottom(), 666);
    EXPECT_EQ(owner.heights.last(), bar->height());
    harness::screenshot(screen.get(), QStringLiteral("chat_toolbar_three_lines"));
    bar->inputTextView()->setText(QString());
    EXPECT_EQ(bar->height(), 46);
}

TEST_F(MessageToolBar, FollowsTheKeyboardAndTheRisingKeyboardTakesThePanelAway)
{
    DXMessageToolBar* bar = place();
    harness::screenshot(screen.get(), QStringLiteral("chat_toolbar_empty"));
    harness::tap(bar->moreButton());
    EXPECT_EQ(bar->activityButtomView(), bar->moreView);
    EXPECT_EQ(bar->height(), 46 + 80);
    EXPECT_EQ(bar->moreView->geometry(), QRect(0, 46, 375, 80));
    EXPECT_TRUE(bar->moreButton()->isSelected());
    harness::screenshot(screen.get(), QStringLiteral("chat_toolbar_more"));

    // The frame and the report change at once; the bar is drawn moving with the keyboard.
    const QRect up(0, 667 - 262, 375, 262);
    const QRect down(0, 667 - 46, 375, 46);
    // The risen keyboard lifts the row by its own height, 46 + 216 = 262. The move takes 0.25
    // seconds, so 125 ms is halfway.
    Keyboard::postWillChangeFrame({ kDown, kUp, 0.25, 7 });
    EXPECT_EQ(bar->frame(), up);
    // From 126 straight to 262: swapping the panel for the keyboard is reported as one change,
    // with no 46 between.
    EXPECT_EQ(owner.heights, (QList<int> { 126, 262 }));
    EXPECT_EQ(bar->activityButtomView(), nullptr);
    EXPECT_FALSE(bar->moreView->isVisibleTo(bar));
    advance(125);
    const QRect halfway = bar->geometry();
    EXPECT_GT(halfway.height(), 46);
    EXPECT_LT(halfway.height(), 262);
    EXPECT_EQ(halfway.bottom(), 666);
    advance(150);
    EXPECT_EQ(bar->geometry(), up);

    // A keyboard that turns back halfway takes the bar back from where it is drawn.
    Keyboard::postWillChangeFrame({ kUp, kDown, 0.25, 7 });
    advance(125);
    const QRect turning = bar->geometry();
    Keyboard::postWillChangeFrame({ kDown, kUp, 0.25, 7 });
    // The drawn bar must not jump when the direction turns, though frame() already answers the new
    // end position.
    EXPECT_EQ(bar->geometry(), turning);
    EXPECT_EQ(bar->frame(), up);
    advance(300);
    EXPECT_EQ(bar->geometry(), up);

    Keyboard::postWillChangeFrame({ kUp, kDown, 0.25, 7 });
    EXPECT_EQ(bar->frame(), down);
    advance(300);
    EXPECT_EQ(bar->geometry(), down);
    // The four posts added one height each, including the fall that was turned back halfway (the
    // first 46).
    EXPECT_EQ(owner.heights, (QList<int> { 126, 262, 46, 262, 46 }));

    // On this desktop the keyboard is 0 high: focus moves post frames that leave the bar where it is.
    bar->inputTextView()->setFocus();
    bar->inputTextView()->clearFocus();
    advance(300);
    EXPECT_EQ(bar->geometry(), down);
}

TEST_F(MessageToolBar, MoreTappedTwiceShowsThePicturesThenBringsTheKeyboardBack)
{
    DXMessageToolBar* bar = place();
    harness::tap(bar->moreButton());
    ASSERT_EQ(bar->activityButtomView(), bar->moreView);
    EXPECT_NE(harness::findByText(bar->moreView, QStringLiteral("图片")), nullptr);
    EXPECT_FALSE(bar->inputTextView()->hasFocus());

    // The second tap works through the focus: the text view gets it, a keyboard frame is posted,
    // and the bar drops the panel in answer. With a keyboard 0 high the plain row of 46 is left.
    harness::tap(bar->moreButton());
    EXPECT_FALSE(bar->moreButton()->isSelected());
    EXPECT_TRUE(bar->inputTextView()->hasFocus());
    // The keyboard that rises with the focus takes the panel away.
    EXPECT_EQ(bar->activityButtomView(), nullptr);
    EXPECT_FALSE(bar->moreView->isVisibleTo(bar));
    advance(300);
    EXPECT_EQ(bar->geometry(), QRect(0, 667 - 46, 375, 46));
    EXPECT_EQ(owner.heights, (QList<int> { 126, 46 }));
}

TEST_F(MessageToolBar, ReturnAndSendButtonSendAndEmpty)
{
    DXMessageToolBar* bar = place();
    PlaceholderTextView* text = bar->inputTextView();
    QTest::keyClicks(text, QStringLiteral("abc"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(owner.sent, QStringList { "abc" });
    EXPECT_EQ(text->text(), QString());

    QTest::keyClick(text, Qt::Key_Return); // the Return key needs a text
    harness::tap(bar->sendButton());
    // The one empty entry comes from the button, which sends without asking for a text; had Return
    // sent as well, there would be two.
    EXPECT_EQ(owner.sent, (QStringList { "abc", "" }));
}

TEST_F(MessageToolBar, OverTheLimitOnlyShorteningGoesThrough)
{
    DXMessageToolBar* bar = place();
    PlaceholderTextView* text = bar->inputTextView();
    // One past the limit of 1000. setText is not held back by the limit as typed keys are.
    const QString full(1001, QLatin1Char('a'));
    text->setText(full);
    text->setFocus();

    QTest::keyClicks(text, QStringLiteral("b"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(text->text(), full);
    EXPECT_TRUE(owner.sent.isEmpty());

    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(text->text().size(), 1000);
    QTest::keyClicks(text, QStringLiteral("bc")); // the change that crosses the limit is still taken
    // From 1000, b is taken and makes 1001; c is then refused, because the check looks at the
    // length before the key.
    EXPECT_EQ(text->text().size(), 1001);

    // The button sends whatever the length, and once the text is emptied typing works again.
    harness::tap(bar->sendButton());
    EXPECT_EQ(owner.sent.size(), 1);
    EXPECT_EQ(owner.sent.first().size(), 1001);
    EXPECT_EQ(text->text(), QString());
    QTest::keyClicks(text, QStringLiteral("x"));
    EXPECT_EQ(text->text(), QStringLiteral("x"));
}

TEST_F(MessageToolBar, ButtonsSwitchTheInputStates)
{
    DXMessageToolBar* bar = place(true);
    Button* voice = bar->styleChangeButton;
    Button* face = bar->faceButton;
    Button* more = bar->moreButton();

    // One tap and the state expected after it. A null panel means nothing below the row; events
    // holds just what this tap reported.
    struct Row {
        Button* tapped;
        QWidget* panel;
        bool recordShown;
        bool voiceOn, faceOn, moreOn;
        QStringList events;
    };
    // The rows share one bar, so each starts from the state the one before left and their order
    // matters. Leaving the record state through more or face reports nothing; "record off" comes
    // from a second tap on the voice button.
    const Row rows[] = {
        { more, bar->moreView, false, false, false, true, {} },
        { face, bar->faceView, false, false, true, false, {} },
        { voice, nullptr, true, true, false, false, { "record on" } },
        { more, bar->moreView, false, false, false, true, {} },
        { voice, nullptr, true, true, false, false, { "record on" } },
        { face, bar->faceView, false, false, true, false, {} },
        { voice, nullptr, true, true, false, false, { "record on" } },
        { voice, nullptr, false, false, false, false, { "record off" } },
    };
    int i = 0;
    for (const Row& row : rows) {
        owner.events.clear();
        harness::tap(row.tapped);
        EXPECT_EQ(bar->activityButtomView(), row.panel) << i;
        EXPECT_EQ(bar->height(), 46 + (row.panel ? row.panel->height() : 0)) << i;
        EXPECT_EQ(bar->recordButton()->isVisibleTo(bar), row.recordShown) << i;
        EXPECT_EQ(bar->inputTextView()->isVisibleTo(bar), !row.recordShown) << i;
        EXPECT_EQ(voice->isSelected(), row.voiceOn) << i;
        EXPECT_EQ(face->isSelected(), row.faceOn) << i;
        EXPECT_EQ(more->isSelected(), row.moreOn) << i;
        EXPECT_EQ(owner.events, row.events) << i;
        // Past the 200 ms of the fade, after which neither view may keep an opacity effect.
        advance(220);
        EXPECT_EQ(bar->recordButton()->graphicsEffect(), nullptr) << i;
        EXPECT_EQ(bar->inputTextView()->graphicsEffect(), nullptr) << i;
        ++i;
    }

    // The record button and the text view take each other's place in a 0.2-second fade.
    harness::tap(voice);
    // Don't use this pointer after the next tap: Qt deletes a widget's effect when it is taken
    // off.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(bar->recordButton()->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    advance(100);
    EXPECT_GT(fade->opacity(), 0);
    EXPECT_LT(fade->opacity(), 1);
    harness::tap(voice); // turned back halfway: the text view fades in, the record button is gone
    EXPECT_EQ(bar->recordButton()->graphicsEffect(), nullptr);
    EXPECT_FALSE(bar->recordButton()->isVisibleTo(bar));
    advance(220);
    EXPECT_EQ(bar->inputTextView()->graphicsEffect(), nullptr);

    // In the voice state a face panel tapped away leaves nothing below the row.
    harness::tap(face);
    harness::tap(voice);
    EXPECT_TRUE(voice->isSelected());
    // Turning voice on has cleared the face button's mark, so it is set by hand; the next tap then
    // switches the face panel off while voice is on.
    face->setSelected(true);
    harness::tap(face);
    EXPECT_EQ(bar->activityButtomView(), nullptr);
}

TEST_F(MessageToolBar, MorePanelShowsOnlyThePictureButton)
{
    // The type decides which buttons exist and the height: 0 and 1 bring the given 300 down to 80,
    // 2 keeps it.
    struct Case {
        int type, height;
        bool location, calls;
        QRect camera;
    };
    // 375 wide: b = 27.
    for (const Case& c :
        { Case { 0, 80, true, true, QRect(201, 10, 60, 60) }, Case { 1, 80, false, false, QRect(114, 10, 60, 60) },
            Case { 2, 300, true, false, QRect(201, 10, 60, 60) } }) {
        // Four buttons of 60 leave 375 - 240 = 135 for five gaps of 27, so columns start at 27,
        // 114, 201 and 288. Without a location button the camera moves up to 114; a fifth button
        // wraps to the first column, 80 lower.
        DXChatBarMoreView panel(QRect(0, 46, 375, 300), c.type);
        EXPECT_EQ(panel.height(), c.height) << c.type;
        EXPECT_EQ(panel.photoButton()->geometry(), QRect(27, 3, 60, 60));
        EXPECT_EQ(panel.takePicButton()->geometry(), c.camera) << c.type;
        EXPECT_EQ(panel.locationButton() != nullptr, c.location) << c.type;
        if (c.location) {
            EXPECT_EQ(panel.locationButton()->geometry(), QRect(114, 10, 60, 60));
        }
        EXPECT_EQ(panel.audioCallButton() != nullptr, c.calls) << c.type;
        if (c.calls) {
            EXPECT_EQ(panel.audioCallButton()->geometry(), QRect(288, 10, 60, 60));
            EXPECT_EQ(panel.videoCallButton()->geometry(), QRect(27, 90, 60, 60));
        }
        // The search covers the whole tree below the panel. It finds the label and one button, so
        // the others that have frames are made but not added.
        const QList<QWidget*> shown = panel.findChildren<QWidget*>();
        ASSERT_EQ(shown.size(), 2) << c.type;
        auto* label = panel.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("图片"));
        // Centred under the 60-wide button: 27 + (60 - 40) / 2 = 37, and 3 + 60 = 63.
        EXPECT_EQ(label->geometry(), QRect(37, 63, 40, 14));
    }
}

TEST_F(MessageToolBar, RecordViewFollowsTheLevelAndTheFinger)
{
    // The images go up in steps of 0.05, the upper end belonging to the step: 0.05 is still 002,
    // 0.051 is 003. Levels of 0 or below give 001, and 1 stays at 020.
    struct Level {
        double level;
        const char* image;
    };
    for (const Level& l : { Level { -0.1, "001" }, Level { 0, "001" }, Level { 0.01, "002" }, Level { 0.05, "002" },
             Level { 0.051, "003" }, Level { 0.9, "019" }, Level { 0.95, "020" }, Level { 1, "020" } })
        EXPECT_EQ(DXRecordView::imageNameForLevel(l.level), QStringLiteral("VoiceSearchFeedback") + l.image) << l.level;

    DXMessageToolBar* bar = place(true);
    auto* record = qobject_cast<DXRecordView*>(bar->recordView);
    ASSERT_NE(record, nullptr);
    double level = 0.3;
    // Reads the local by reference, so a later change of level reaches the view when it next asks.
    record->setLevelSource([&] { return level; });
    record->setParent(screen.get());
    record->show();
    harness::tap(bar->styleChangeButton);
    advance(220); // the record button has faded in
    Button* button = bar->recordButton();
    const QPoint inside = button->rect().center();

    // The press shows 001 at first; within 50 ms the view has asked the source, and 0.3 gives 007
    // by the steps of 0.05.
    QTest::mousePress(button, Qt::LeftButton, {}, inside);
    EXPECT_EQ(record->imageName(), QStringLiteral("VoiceSearchFeedback001"));
    advance(50);
    EXPECT_EQ(record->imageName(), QStringLiteral("VoiceSearchFeedback007"));
    level = 0.9;
    advance(50);
    EXPECT_EQ(record->imageName(), QStringLiteral("VoiceSearchFeedback019"));
    harness::screenshot(screen.get(), QStringLiteral("chat_record_view"));

    // A point 80 above the button counts as outside: the label turns to the cancel hint, and
    // letting go there cancels instead of finishing.
    QTest::mouseMove(button, QPoint(inside.x(), -80));
    EXPECT_EQ(record->textLabel()->text(), LocalizedStrings::text("message.toolBar.record.loosenCancel"));
    harness::screenshot(screen.get(), QStringLiteral("chat_record_view_red"));

    bool timerRanAtCancel = false;
    // The timer still runs while the delegate is told of the cancel; by the time the release
    // returns it has stopped and the view has lost its parent.
    owner.onCancel = [&] { timerRanAtCancel = record->timerRunning(); };
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(inside.x(), -80));
    EXPECT_EQ(owner.events, (QStringList { "record on", "start", "out", "cancel" }));
    EXPECT_TRUE(timerRanAtCancel);
    EXPECT_FALSE(record->timerRunning());
    EXPECT_EQ(record->parent(), nullptr);
}

TEST_F(MessageToolBar, FacePanelAddsDeletesWholeEmojiAndSends)
{
    // A QString holds this emoji as two 16-bit units, and half of it is no face. Another emoji is
    // refused too, so the check goes by a known set and not by emoji in general.
    const QString smile = QStringLiteral("😊");
    EXPECT_TRUE(DXFaceView::stringIsFace(smile));
    EXPECT_FALSE(DXFaceView::stringIsFace(QStringLiteral("😀")));
    EXPECT_FALSE(DXFaceView::stringIsFace(smile.left(1)));

    DXMessageToolBar* bar = place(true);
    auto* panel = qobject_cast<DXFaceView*>(bar->faceView);
    ASSERT_NE(panel, nullptr);
    const QList<Button*> buttons = panel->facialView()->findChildren<Button*>();
    EXPECT_EQ(buttons.size(), 35 + 2);

    // With no text sendFace does nothing, unlike the bar's send button, which sends an empty one.
    bar->sendFace();
    EXPECT_TRUE(owner.sent.isEmpty());
    harness::tap(bar->faceButton);
    EXPECT_EQ(bar->activityButtomView(), panel);

    Button* deleteButton = nullptr;
    for (Button* button : buttons)
        if (button->property("tag").toInt() == FacialView::kDeleteTag)
            deleteButton = button;
    ASSERT_NE(deleteButton, nullptr);
    // The last cell of 8 columns and 5 rows in 365 by 190. Integer division gives 2555 / 8 = 319
    // and 760 / 5 = 152.
    EXPECT_EQ(deleteButton->geometry(), QRect(7 * 365 / 8, 4 * 190 / 5, 46, 38));

    // The delete key, through the panel's relay, takes both units of the emoji at once.
    bar->inputTextView()->setText(QStringLiteral("a") + smile);
    harness::tap(deleteButton);
    EXPECT_EQ(bar->inputTextView()->text(), QStringLiteral("a"));
    // With true the call deletes the last character, here the plain a; with false it adds the
    // given string.
    bar->selectedFacialView(QString(), true);
    EXPECT_EQ(bar->inputTextView()->text(), QString());
    bar->selectedFacialView(smile, false);
    bar->sendFace();
    EXPECT_EQ(owner.sent, QStringList { smile });
    harness::screenshot(screen.get(), QStringLiteral("chat_face_panel"));
}

} // namespace
