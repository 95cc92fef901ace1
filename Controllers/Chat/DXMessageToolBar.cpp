/*
 * Runs the chat's input row: text entry, the record button, and the space beneath for a panel or
 * the keyboard. m_frame is the frame the bar is meant to have, while geometry() is where it is
 * drawn; they can differ during a keyboard move. Typing, panels and the keyboard change the height
 * through applyFrame() and reportHeight(), keeping the bottom edge still. place() builds the row
 * when the bar first gets a parent, so buttons and panels supplied from outside have to be set
 * before that.
 */
#include "Controllers/Chat/DXMessageToolBar.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/DXChatBarMoreView.h"
#include "Controllers/Chat/DXFaceView.h"
#include "Controllers/Chat/DXRecordView.h"
#include "Controllers/Chat/Style.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Widgets/UIImage+LK.h"
#include "Platform/Services.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/PlaceholderTextView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr int kMinTextViewHeight = 36;
constexpr int kMaxTextViewHeight = 200;
constexpr int kTagVoice = 0;
constexpr int kTagFace = 1;
constexpr int kTagMore = 2;
constexpr qint64 kSwapMs = 200;

// Blends x, y, width and height each on its own: t = 0 gives `from`, t = 1 gives `to`, and 600 to
// 300 at t = 0.5 gives 450.
QRect between(const QRect& from, const QRect& to, double t)
{
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QRect(
        mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()), mix(from.height(), to.height()));
}

// The record button's backgrounds keep their rounded ends: only the middle between caps of 10 stretches.
QPixmap stretched(const QPixmap& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return image;
    const qreal ratio = image.devicePixelRatio();
    // The pixmap is allocated in device pixels but painted in logical ones: at ratio 2 a 220 by 36
    // button gets 440 by 72 pixels.
    QPixmap out(size * ratio);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    StretchableImage { image, 10, 10 }.draw(painter, QRect(QPoint(), size));
    return out;
}

} // namespace

DXMessageToolBar::DXMessageToolBar(const QRect& frame)
    : QWidget(nullptr)
{
    setFrame(frame);
    m_backgroundImageView = new QLabel(this);
    m_backgroundImageView->setScaledContents(true);
    m_backgroundImageView->setPixmap(platform::imageNamed(QStringLiteral("messageToolbarBg")));
    m_backgroundImageView->setGeometry(rect());

    m_toolbarView = new QWidget(this);
    m_toolbarView->setGeometry(0, 0, width(), defaultHeight());
    m_toolbarBackgroundImageView = new QLabel(m_toolbarView);
    m_toolbarBackgroundImageView->setScaledContents(true);
    m_toolbarBackgroundImageView->setGeometry(m_toolbarView->rect());

    platform::Services::notifications().addObserver(platform::UIKeyboardWillChangeFrameNotification, this,
        [this](const platform::Notification& n) { keyboardWillChangeFrame(n); });
}

// The observer, the animations and the text callback all hold `this`, so each is cut off before
// the members go.
DXMessageToolBar::~DXMessageToolBar()
{
    platform::Services::notifications().removeObserver(this);
    platform::Animation::stop(m_motion);
    platform::Animation::stop(m_swap);
    delegate = nullptr;
    if (m_inputTextView)
        m_inputTextView->setShouldChangeText({});
    // The panels and the record view the bar made stay its own while they are nobody's children.
    for (const QPointer<QWidget>& view : std::as_const(m_madeViews))
        if (view && !view->parent())
            delete view.data();
}

void DXMessageToolBar::setFrame(const QRect& frame)
{
    QRect raised = frame;
    raised.setHeight(std::max(frame.height(), defaultHeight()));
    applyFrame(raised);
}

void DXMessageToolBar::applyFrame(const QRect& frame)
{
    m_frame = frame;
    // While the bar moves with the keyboard the move heads for the new frame instead.
    if (!m_motion)
        setGeometry(frame);
}

// The height has to be at least 36, since it becomes the upper bound of a std::clamp whose lower
// bound is kMinTextViewHeight; anything above 200 is cut to 200.
void DXMessageToolBar::setMaxTextInputViewHeight(double height)
{
    m_maxTextInputViewHeight = std::min<double>(height, kMaxTextViewHeight);
}

void DXMessageToolBar::setBackgroundImage(const QPixmap& image)
{
    m_backgroundImageView->setPixmap(image);
}

void DXMessageToolBar::setToolbarBackgroundImage(const QPixmap& image)
{
    m_toolbarBackgroundImageView->setPixmap(image);
}

bool DXMessageToolBar::event(QEvent* event)
{
    // ParentChange also arrives when the bar is taken off its parent or moved to another, so a
    // parent is required and m_placed lets place() run just once.
    if (event->type() == QEvent::ParentChange && parentWidget() && !m_placed)
        place();
    return QWidget::event(event);
}

void DXMessageToolBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_backgroundImageView->setGeometry(rect());
    m_toolbarView->resize(width(), m_toolbarView->height());
    m_toolbarBackgroundImageView->setGeometry(m_toolbarView->rect());
}

// Needs the bar's final width, as the buttons and the text view get their x positions from it
// here.
void DXMessageToolBar::place()
{
    m_placed = true;
    const int w = width();

    m_moreButton = new platform::Button(m_toolbarView);
    m_moreButton->setGeometry(8, 5, 36, 36);
    m_moreButton->setProperty("tag", kTagMore);
    m_moreButton->setImage(platform::imageNamed(QStringLiteral("addimage")));
    m_moreButton->setImage(platform::imageNamed(QStringLiteral("chatBar_keyboard")), platform::Button::State::Selected);
    m_moreButton->setAccessibleName(QStringLiteral("更多"));
    connect(m_moreButton, &QAbstractButton::clicked, this, [this] { buttonAction(m_moreButton); });

    m_sendButton = new platform::Button(m_toolbarView);
    m_sendButton->setGeometry(w - 44, 5, 36, 36);
    m_sendButton->setTitle(QStringLiteral("发送"));
    m_sendButton->setTitleColor(Palette::kGreen);
    QFont sendFont = m_sendButton->font();
    sendFont.setPixelSize(17);
    m_sendButton->setTitleFont(sendFont);
    connect(m_sendButton, &QAbstractButton::clicked, this, [this] { sendAtion(); });

    const int moreRight = m_moreButton->geometry().x() + m_moreButton->width();
    // The 20 is 6 before the text view, 6 after it and the margin of 8 at the right: at width 320
    // the view runs from 50 to 270 and the send button starts at 276.
    const QRect textFrame(moreRight + 6, 5, w - (moreRight + m_sendButton->width() + 20), kMinTextViewHeight);
    m_inputTextView = new platform::PlaceholderTextView(m_toolbarView);
    m_inputTextView->setGeometry(textFrame);
    m_inputTextView->setPlaceholder(LocalizedStrings::text(QStringLiteral("message.toolBar.inputPlaceHolder")));
    m_inputTextView->setAccessibleName(LocalizedStrings::text(QStringLiteral("message.toolBar.inputPlaceHolder")));
    m_inputTextView->setEnablesReturnKeyAutomatically(true);
    m_inputTextView->setBorder(Palette::kInputBorder, 0.65, 6);
    m_inputTextView->setStyleSheet(ChatStyle::clearBackgroundSheet());
    QFont textFont = m_inputTextView->font();
    textFont.setPixelSize(16);
    m_inputTextView->setFont(textFont);
    // One line sits in the middle of the 36-point view, as the phone's text view insets its text.
    const int lineHeight = QFontMetrics(textFont).lineSpacing();
    m_inputTextView->document()->setDocumentMargin(std::max(4, (kMinTextViewHeight - lineHeight) / 2));
    m_inputTextView->setShouldChangeText([this](int position, int length, const QString& replacement) {
        return shouldChangeText(position, length, replacement);
    });
    connect(m_inputTextView, &QTextEdit::textChanged, this,
        [this] { willShowInputTextViewToHeight(getTextViewContentH(m_inputTextView)); });
    // The keyboard takes over from an open panel, so no mode button may stay selected:
    // buttonAction() flips that state and would go the wrong way on the next tap.
    connect(m_inputTextView, &platform::PlaceholderTextView::willBeginEditing, this, [this] {
        if (delegate)
            delegate->inputTextViewWillBeginEditing(m_inputTextView);
        for (platform::Button* button : { faceButton, styleChangeButton, m_moreButton })
            if (button)
                button->setSelected(false);
    });
    connect(m_inputTextView, &platform::PlaceholderTextView::didBeginEditing, this, [this] {
        if (delegate)
            delegate->inputTextViewDidBeginEditing(m_inputTextView);
    });

    m_recordButton = new platform::Button(m_toolbarView);
    m_recordButton->setGeometry(textFrame);
    m_recordButton->hide();
    QFont recordFont = m_recordButton->font();
    recordFont.setPixelSize(15);
    m_recordButton->setTitleFont(recordFont);
    m_recordButton->setTitleColor(Palette::kMidGrey);
    m_recordButton->setTitleColor(Palette::kMidGrey, platform::Button::State::Highlighted);
    m_recordButton->setBackgroundImage(
        stretched(platform::imageNamed(QStringLiteral("chatBar_recordBg")), textFrame.size()));
    m_recordButton->setBackgroundImage(
        stretched(platform::imageNamed(QStringLiteral("chatBar_recordSelectedBg")), textFrame.size()),
        platform::Button::State::Highlighted);
    m_recordButton->setTitle(LocalizedStrings::text(QStringLiteral("message.toolBar.record.touch")));
    m_recordButton->setTitle(
        LocalizedStrings::text(QStringLiteral("message.toolBar.record.send")), platform::Button::State::Highlighted);
    // The filter sees where the pointer is during the hold, which the clicked signal doesn't tell.
    m_recordButton->installEventFilter(this);

    m_previousTextViewContentHeight
        = std::clamp<double>(getTextViewContentH(m_inputTextView), kMinTextViewHeight, m_maxTextInputViewHeight);

    if (styleChangeButton) {
        styleChangeButton->setProperty("tag", kTagVoice);
        connect(styleChangeButton, &QAbstractButton::clicked, this, [this] { buttonAction(styleChangeButton); });
    }
    if (faceButton) {
        faceButton->setProperty("tag", kTagFace);
        connect(faceButton, &QAbstractButton::clicked, this, [this] { buttonAction(faceButton); });
    }

    // A panel set from outside is kept as it is; only those made here go into m_madeViews, which
    // the destructor goes through.
    if (!moreView) {
        auto* panel = new DXChatBarMoreView(QRect(0, defaultHeight(), w, 80), 1);
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, Palette::kToolbarBackground);
        panel->setPalette(palette);
        moreView = panel;
        m_madeViews.append(panel);
    }
    if (!faceView) {
        auto* panel = new DXFaceView(QRect(0, defaultHeight(), w, 200));
        panel->delegate = this;
        faceView = panel;
        m_madeViews.append(panel);
    }
    if (!recordView) {
        recordView = new DXRecordView(QRect(90, 130, 140, 140));
        m_madeViews.append(recordView);
    }

    // The row's order, back to front.
    for (QWidget* view : std::initializer_list<QWidget*> {
             styleChangeButton, m_moreButton, faceButton, m_inputTextView, m_recordButton, m_sendButton }) {
        if (!view)
            continue;
        // setParent() hides a widget that gets a new parent, so the visibility is set after it.
        view->setParent(m_toolbarView);
        view->raise();
        view->setVisible(view != m_recordButton);
    }
}

int DXMessageToolBar::getTextViewContentH(platform::PlaceholderTextView* textView) const
{
    return textView->contentHeight();
}

// Call it after the row's height has changed, as it places things by that height. The text view
// keeps 5 above and below; in a row 46 high the buttons sit at 46 - 41 = 5, in one 65 high at 24.
void DXMessageToolBar::layoutRow()
{
    const int rowHeight = m_toolbarView->height();
    m_toolbarBackgroundImageView->setGeometry(m_toolbarView->rect());
    if (m_inputTextView)
        m_inputTextView->resize(m_inputTextView->width(), rowHeight - 10);
    // The row's buttons keep their distance to its bottom.
    for (QWidget* button :
        std::initializer_list<QWidget*> { styleChangeButton, m_moreButton, faceButton, m_sendButton })
        if (button)
            button->move(button->x(), rowHeight - 41);
    if (m_activityButtomView)
        m_activityButtomView->move(m_activityButtomView->x(), rowHeight);
}

// Reports the target height, so the delegate hears of it before a keyboard move has finished.
void DXMessageToolBar::reportHeight()
{
    if (delegate)
        delegate->didChangeFrameToHeight(m_frame.height());
}

// `bottomHeight` is the space wanted below the row. The bottom edge stays put: for a 46-high bar
// at y = 500 that needs 216 below, the height becomes 262 and the top 500 + 46 - 262 = 284. Zero
// with nothing below returns without a report.
void DXMessageToolBar::willShowBottomHeight(int bottomHeight)
{
    const int rowHeight = m_toolbarView->height();
    if (bottomHeight == 0 && m_frame.height() == rowHeight)
        return;
    const int toHeight = rowHeight + bottomHeight;
    QRect frame = m_frame;
    frame.moveTop(frame.y() + frame.height() - toHeight);
    frame.setHeight(toHeight);
    applyFrame(frame);
    reportHeight();
}

// Swaps the view under the row; null closes it. The same view again, null on null included,
// changes nothing, so closing panels while the keyboard is up leaves the height to the keyboard's
// own notification. A replaced view loses its parent but isn't deleted, and can be shown again.
void DXMessageToolBar::willShowBottomView(QWidget* bottomView)
{
    if (bottomView == m_activityButtomView)
        return;
    if (bottomView) {
        willShowBottomHeight(bottomView->height());
        bottomView->setParent(this);
        bottomView->move(bottomView->x(), m_toolbarView->height());
        bottomView->show();
    } else {
        willShowBottomHeight(0);
    }
    if (m_activityButtomView) {
        m_activityButtomView->hide();
        m_activityButtomView->setParent(nullptr);
    }
    m_activityButtomView = bottomView;
}

// Tells the cases apart by the keyboard's top edge: starting at the screen's bottom it is coming
// up and takes over from the panel, ending there it is leaving, and otherwise it only changes
// size. On a screen 844 high, a move from y = 844 to y = 508 at height 336 puts 336 below the row.
void DXMessageToolBar::willShowKeyboardFromFrame(const QRectF& beginFrame, const QRectF& toFrame)
{
    const double screenHeight = platform::MainScreen::main().height();
    if (beginFrame.y() == screenHeight) {
        willShowBottomHeight(int(toFrame.height()));
        if (m_activityButtomView) {
            m_activityButtomView->hide();
            m_activityButtomView->setParent(nullptr);
        }
        m_activityButtomView = nullptr;
    } else if (toFrame.y() == screenHeight) {
        willShowBottomHeight(0);
    } else {
        willShowBottomHeight(int(toFrame.height()));
    }
}

void DXMessageToolBar::keyboardWillChangeFrame(const platform::Notification& notification)
{
    const platform::KeyboardFrameChange change = platform::KeyboardFrameChange::from(notification);
    // The bar's frame and its report change at once; the bar is drawn moving there with the keyboard,
    // from wherever a move still under way has brought it.
    platform::Animation::stop(m_motion);
    // Has to be 0 before the call below, or applyFrame() would leave the geometry to a move that
    // was just stopped.
    m_motion = 0;
    const QRect from = geometry();
    willShowKeyboardFromFrame(change.begin, change.end);
    const qint64 durationMs = std::llround(change.duration * 1000);
    if (m_frame == from || durationMs <= 0)
        return;
    // Each step reads m_frame afresh, so text that grows the row during the move changes the goal
    // instead of being overwritten.
    m_motion = platform::Animation::run(
        this, durationMs, [this, from](double t) { setGeometry(between(from, m_frame, t)); }, [this] { m_motion = 0; });
}

// Grows or shrinks the row and the bar by the change in text height, held between 36 and the set
// maximum. From 36 to 55, d is 19: setTop() keeps the bottom edge, so a bar at y = 500, 46 high,
// goes to y = 481, 65 high.
void DXMessageToolBar::willShowInputTextViewToHeight(int toHeight)
{
    const int height = std::clamp(toHeight, kMinTextViewHeight, int(m_maxTextInputViewHeight));
    if (height == int(m_previousTextViewContentHeight))
        return;
    const int d = height - int(m_previousTextViewContentHeight);
    QRect frame = m_frame;
    frame.setTop(frame.top() - d);
    applyFrame(frame);
    m_toolbarView->resize(m_toolbarView->width(), m_toolbarView->height() + d);
    layoutRow();
    m_previousTextViewContentHeight = height;
    reportHeight();
}

// Returning false keeps the change out of the text. Return sends the message instead of adding a
// line, and without a delegate it does nothing.
bool DXMessageToolBar::shouldChangeText(int position, int length, const QString& replacement)
{
    Q_UNUSED(position);
    if (m_inputTextView->text().size() > kMaxTextLength) {
        // Over the limit only a change that does not lengthen the text goes through, so the text can be
        // shortened; typing, pasting and Return stay refused.
        return replacement != QStringLiteral("\n") && replacement.size() <= length;
    }
    if (replacement == QStringLiteral("\n")) {
        if (delegate) {
            delegate->didSendText(m_inputTextView->text());
            emptyText();
        }
        return false;
    }
    return true;
}

void DXMessageToolBar::emptyText()
{
    m_inputTextView->setText(QString());
    willShowInputTextViewToHeight(getTextViewContentH(m_inputTextView));
}

void DXMessageToolBar::sendAtion()
{
    if (!delegate)
        return;
    delegate->didSendText(m_inputTextView->text());
    emptyText();
}

// Can run before place(), hence the null checks. The voice button keeps its state, so a bar in
// record mode stays in it.
bool DXMessageToolBar::endEditing(bool force)
{
    Q_UNUSED(force);
    if (m_inputTextView)
        m_inputTextView->clearFocus();
    if (faceButton)
        faceButton->setSelected(false);
    if (m_moreButton)
        m_moreButton->setSelected(false);
    willShowBottomView(nullptr);
    return true;
}

void DXMessageToolBar::setRecordMode(bool recording)
{
    QWidget* shown = recording ? static_cast<QWidget*>(m_recordButton) : m_inputTextView;
    QWidget* gone = recording ? static_cast<QWidget*>(m_inputTextView) : m_recordButton;
    if (shown->isVisibleTo(m_toolbarView))
        return;
    platform::Animation::stop(m_swap);
    // If its own fade-in was stopped partway, the effect is still on the control going away and is
    // removed here.
    gone->setGraphicsEffect(nullptr);
    gone->hide();
    shown->show();
    // The state changes at once; the control taking the place fades in over the swap's 0.2 seconds.
    auto* fade = new QGraphicsOpacityEffect(shown);
    // The widget owns its effect and deletes it when it is cleared or replaced, so the step below
    // holds only a QPointer.
    shown->setGraphicsEffect(fade);
    m_swap = platform::Animation::run(
        this, kSwapMs,
        [fade = QPointer<QGraphicsOpacityEffect>(fade)](double t) {
            if (fade)
                fade->setOpacity(t);
        },
        [this, shown] {
            m_swap = 0;
            shown->setGraphicsEffect(nullptr);
        });
}

// Flips the button, then brings the other buttons, the panel, the focus and record mode in line
// with it. Switching one mode on clears the other two, so at most one mode button ends up
// selected.
void DXMessageToolBar::buttonAction(platform::Button* button)
{
    button->setSelected(!button->isSelected());
    const bool selected = button->isSelected();
    const bool voiceOn = styleChangeButton && styleChangeButton->isSelected();
    switch (button->property("tag").toInt()) {
    case kTagMore:
        if (selected) {
            if (faceButton)
                faceButton->setSelected(false);
            if (voiceOn)
                styleChangeButton->setSelected(false);
            else
                m_inputTextView->clearFocus();
            // The focus is given up first: a keyboard leaving after this would have
            // willShowKeyboardFromFrame() take the bottom height back to 0 with the panel open.
            willShowBottomView(moreView);
            setRecordMode(false);
        } else {
            if (styleChangeButton)
                styleChangeButton->setSelected(false);
            // The panel isn't closed here; the keyboard coming up replaces it in
            // willShowKeyboardFromFrame().
            m_inputTextView->setFocus();
        }
        break;
    case kTagFace:
        if (selected) {
            m_moreButton->setSelected(false);
            if (voiceOn)
                styleChangeButton->setSelected(false);
            else
                m_inputTextView->clearFocus();
            willShowBottomView(faceView);
            setRecordMode(false);
        } else if (voiceOn) {
            willShowBottomView(nullptr);
        } else {
            m_inputTextView->setFocus();
        }
        break;
    case kTagVoice:
        if (selected) {
            if (faceButton)
                faceButton->setSelected(false);
            m_moreButton->setSelected(false);
            willShowBottomView(nullptr);
            // The record button keeps the one-line frame place() gave it, so the draft is dropped
            // to let the row shrink back before the button is shown.
            emptyText();
            m_inputTextView->clearFocus();
            setRecordMode(true);
        } else {
            m_inputTextView->setFocus();
            setRecordMode(false);
        }
        if (delegate)
            delegate->didStyleChangeToRecord(selected);
        break;
    default:
        break;
    }
}

// Turns press, move and release on the record button into the stages of a recording, for both the
// record view and the delegate. A record view of another type gets no calls itself, but the
// delegate still does. The events are passed on at the end, so the button goes on reacting to
// them.
bool DXMessageToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_recordButton)
        return QWidget::eventFilter(watched, event);
    auto* record = qobject_cast<DXRecordView*>(recordView);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_recordInside = true;
        if (record)
            record->recordButtonTouchDown();
        if (delegate)
            delegate->didStartRecordingVoiceAction(recordView);
        break;
    case QEvent::MouseMove: {
        const bool inside = m_recordButton->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Moves are reported only when the pointer crosses the button's edge, not for each event
        // on the same side.
        if (inside == m_recordInside)
            break;
        m_recordInside = inside;
        if (inside) {
            if (record)
                record->recordButtonDragInside();
            if (delegate)
                delegate->didDragInsideAction(recordView);
        } else {
            if (record)
                record->recordButtonDragOutside();
            if (delegate)
                delegate->didDragOutsideAction(recordView);
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const bool inside = m_recordButton->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (inside) {
            if (record)
                record->recordButtonTouchUpInside();
            if (delegate)
                delegate->didFinishRecoingVoiceAction(recordView);
        } else {
            if (delegate)
                delegate->didCancelRecordingVoiceAction(recordView);
            if (record)
                record->recordButtonTouchUpOutside();
        }
        // The recording is over either way, so the view is taken off whatever it was shown in; the
        // bar keeps its pointer for the next one.
        if (recordView)
            recordView->setParent(nullptr);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Ends the record view's part without a release event, and the delegate isn't told.
void DXMessageToolBar::cancelTouchRecord()
{
    if (auto* record = qobject_cast<DXRecordView*>(recordView)) {
        record->recordButtonTouchUpInside();
        record->setParent(nullptr);
    }
}

// Adds and removes at the end of the text, not at the cursor. QString counts UTF-16 units and many
// emoji take two, so if the last two units form a listed face both go at once, otherwise one unit
// goes: "ok" plus such a face has size 4, then becomes "ok", then "o".
void DXMessageToolBar::selectedFacialView(const QString& str, bool isDelete)
{
    QString text = m_inputTextView->text();
    if (!isDelete && !str.isEmpty()) {
        text += str;
    } else if (text.size() >= 2 && DXFaceView::stringIsFace(text.right(2))) {
        text.chop(2);
    } else if (!text.isEmpty()) {
        text.chop(1);
    }
    m_inputTextView->setText(text);
}

void DXMessageToolBar::sendFace()
{
    const QString text = m_inputTextView->text();
    // Empty text is held back here, while sendAtion() passes it on.
    if (text.isEmpty() || !delegate)
        return;
    delegate->didSendText(text);
    emptyText();
}
