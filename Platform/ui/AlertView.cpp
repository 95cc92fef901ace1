/*
 * Shows modal-looking alerts over the app's window and reports which button ended them. show()
 * attaches the alert, hides those already up, builds the button widgets and zooms the box in. A
 * tap goes through buttonTapped() to the delegate, the button's action and the general callback,
 * then to dismissWithClickedButtonIndex(), whose zoom out ends in finishDismissal(). A shared list
 * of alerts in order of showing decides which one returns to the front. Handlers may delete the
 * alert, so a guard is checked after each of them.
 */
#include "Platform/ui/AlertView.h"

#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/Palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
constexpr int kButtonHeight = 44;
constexpr int kSidePadding = 16;
constexpr int kTopPadding = 20;
constexpr int kBottomPadding = 20;
constexpr int kFieldHeight = 29;
constexpr qreal kCornerRadius = 7;
// Without the app's window an alert stands alone at the phone's size.
constexpr QSize kFallbackWindow { 375, 667 };

struct Highlight {
    QColor background = platform::palette::kAlertBackground;
    QColor title { platform::palette::kSystemBlue };
};
// One value for the whole process, read at each paint of a pressed button, so a change also
// reaches alerts already shown.
Highlight& buttonHighlight()
{
    static Highlight h;
    return h;
}
Highlight& cancelHighlight()
{
    static Highlight h;
    return h;
}
// Alerts join in show() and leave in finishDismissal() or the destructor; the last one is in
// front.
QList<QPointer<AlertView>>& alertStack()
{
    static QList<QPointer<AlertView>> s;
    return s;
}

// The white rounded box; the buttons draw their own hairlines.
class AlertBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        p.fillPath(path, platform::palette::kPressedWhite);
    }
};

QFont systemFont(int pixels, bool bold)
{
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
} // namespace

AlertButton::AlertButton(const QString& title, bool isCancel, QWidget* parent)
    : QAbstractButton(parent)
    , m_cancel(isCancel)
{
    setText(title);
    setFont(systemFont(17, isCancel));
    setCursor(Qt::PointingHandCursor);
    // A tap on a button leaves the keyboard focus in the alert's text field.
    setFocusPolicy(Qt::NoFocus);
}

// The button's place in the box comes from dynamic properties that relayout() sets; one that was
// not set reads as false.
void AlertButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = isDown();
    if (down) {
        // The box's bottom corners are round; a pressed corner button follows them.
        const QRectF r(rect());
        QPainterPath path;
        path.addRoundedRect(r, kCornerRadius, kCornerRadius);
        QPainterPath square;
        const bool atBottom = property("atBottom").toBool();
        const bool left = property("roundLeft").toBool();
        const bool right = property("roundRight").toBool();
        // Joined with the rounded shape, this squares the top corners: on a 44 pixel button at the
        // bottom it covers the upper 37, leaving only the lower corners round. The small squares
        // below then fill whichever of those touches the neighbouring button.
        square.addRect(r.adjusted(0, 0, 0, atBottom ? -kCornerRadius : 0));
        if (atBottom && !left)
            square.addRect(QRectF(r.left(), r.bottom() - kCornerRadius, kCornerRadius, kCornerRadius));
        if (atBottom && !right)
            square.addRect(QRectF(r.right() - kCornerRadius, r.bottom() - kCornerRadius, kCornerRadius, kCornerRadius));
        if (!atBottom)
            path = square;
        else
            path = path.united(square);
        p.fillPath(path, AlertView::highlightBackground(m_cancel));
    }
    // Without antialiasing the hairlines stay one sharp pixel wide.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(platform::palette::kAlertHairline);
    p.drawLine(0, 0, width(), 0);
    if (property("lineLeft").toBool())
        p.drawLine(0, 0, 0, height());
    p.setPen(down ? AlertView::highlightTitle(m_cancel) : platform::palette::kSystemBlue);
    p.setFont(font());
    // The text keeps 8 pixels free on each side: a half-width button of 135 leaves 119 for the
    // title before it is shortened in the middle.
    p.drawText(
        rect().adjusted(8, 0, -8, 0), Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideMiddle, width() - 16));
}

// Members are initialised in the order they are declared, so m_box must stay declared before the
// two labels that take it as parent.
AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
    const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : OverlayWidget(nullptr)
    , m_title(title)
    , m_message(message)
    , m_box(new AlertBox(this))
    , m_titleLabel(new QLabel(m_box))
    , m_messageLabel(new QLabel(m_box))
{
    setObjectName(QStringLiteral("alertView"));
    // Mouse events the alert does not handle stop here instead of reaching the window behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    // A style sheet of the window must not paint through the alert's texts.
    setStyleSheet(palette::alertLabelsSheet());
    setDelegate(delegate);
    for (QLabel* l : { m_titleLabel, m_messageLabel }) {
        // Alerts show server and user texts: never as markup.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_titleLabel->setFont(systemFont(17, true));
    // Tests for null, not for empty: leaving the argument out gives no cancel button and keeps
    // m_cancelIndex at -1.
    if (!cancelButtonTitle.isNull()) {
        m_cancelIndex = 0;
        m_buttons.append(Button { cancelButtonTitle, {}, nullptr });
    }
    for (const QString& t : otherButtonTitles)
        m_buttons.append(Button { t, {}, nullptr });
    hide();
}

// Covers an alert destroyed without being dismissed, for example together with its parent window.
AlertView::~AlertView()
{
    alertStack().removeAll(QPointer<AlertView>(this));
}

AlertView* AlertView::show(const QString& title, const QString& message, const QString& cancelButtonTitle,
    const QStringList& otherButtonTitles, std::function<void(int)> clicked)
{
    auto* alert = new AlertView(title, message, nullptr, cancelButtonTitle, otherButtonTitles);
    alert->setOnButtonClicked(std::move(clicked));
    alert->show();
    return alert;
}

int AlertView::addButtonWithTitle(const QString& title, std::function<void()> action)
{
    m_buttons.append(Button { title, std::move(action), nullptr });
    // A new button can change the whole arrangement, as when a third turns a side-by-side pair
    // into a stack, so all the widgets are made again.
    if (m_shown)
        build();
    return int(m_buttons.size()) - 1;
}

void AlertView::setButtonAction(int buttonIndex, std::function<void()> action)
{
    if (buttonIndex >= 0 && buttonIndex < m_buttons.size())
        m_buttons[buttonIndex].action = std::move(action);
}

void AlertView::setDelegate(AlertViewDelegate* delegate)
{
    m_delegate = delegate;
    // A delegate that is a QObject (a screen) may go before the alert does; it is then not called.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    // A null m_delegateObject could mean a delegate that was no QObject or one since destroyed;
    // this flag tells the two apart.
    m_delegateIsObject = m_delegateObject != nullptr;
}

// A QObject delegate counts as gone once destroyed. The end of any other kind cannot be noticed,
// so it must outlive the alert or be cleared with setDelegate(nullptr).
bool AlertView::delegateAlive() const
{
    return m_delegate && (!m_delegateIsObject || m_delegateObject);
}

QString AlertView::buttonTitleAtIndex(int buttonIndex) const
{
    return buttonIndex >= 0 && buttonIndex < m_buttons.size() ? m_buttons[buttonIndex].title : QString();
}

// Null for an index out of range and until show() has built the widgets. A pointer obtained here
// dies when build() runs again.
QAbstractButton* AlertView::buttonAtIndex(int buttonIndex) const
{
    return buttonIndex >= 0 && buttonIndex < m_buttons.size() ? m_buttons[buttonIndex].widget : nullptr;
}

// Before show() the text is just stored; relayout() copies it to the label.
void AlertView::setTitle(const QString& title)
{
    m_title = title;
    if (m_shown)
        relayout();
}

void AlertView::setMessage(const QString& message)
{
    m_message = message;
    if (m_shown)
        relayout();
}

// Going back to Default destroys the field and what was typed in it. Switching between the two
// input styles keeps both and changes only how the text is displayed.
void AlertView::setAlertViewStyle(Style style)
{
    m_style = style;
    if (style == Style::Default) {
        delete m_textField;
        m_textField = nullptr;
    } else {
        if (!m_textField) {
            m_textField = new QLineEdit(m_box);
            m_textField->setFont(systemFont(13, false));
            m_textField->setTextMargins(4, 0, 4, 0);
            m_textField->setStyleSheet(palette::alertFieldSheet());
        }
        m_textField->setEchoMode(style == Style::SecureTextInput ? QLineEdit::Password : QLineEdit::Normal);
        m_textField->setAccessibleName(m_title.isEmpty() ? QStringLiteral("输入框") : m_title);
    }
    if (m_shown)
        relayout();
}

QLineEdit* AlertView::textFieldAtIndex(int index) const
{
    return index == 0 ? m_textField : nullptr;
}

QRect AlertView::boxRect() const
{
    return m_box->geometry();
}

QList<AlertView*> AlertView::visibleAlerts()
{
    QList<AlertView*> out;
    // Alerts covered by a later one are listed too: they are hidden, but m_shown stays set.
    for (const auto& a : std::as_const(alertStack()))
        if (a && a->isShowingAlert())
            out << a.data();
    return out;
}

void AlertView::setButtonHighlightColors(const QColor& background, const QColor& title)
{
    buttonHighlight() = Highlight { background, title };
}

void AlertView::setCancelButtonHighlightColors(const QColor& background, const QColor& title)
{
    cancelHighlight() = Highlight { background, title };
}

QColor AlertView::highlightBackground(bool cancel)
{
    return cancel ? cancelHighlight().background : buttonHighlight().background;
}

QColor AlertView::highlightTitle(bool cancel)
{
    return cancel ? cancelHighlight().title : buttonHighlight().title;
}

void AlertView::build()
{
    for (Button& b : m_buttons) {
        delete b.widget;
        b.widget = nullptr;
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        auto* w = new AlertButton(m_buttons[i].title, i == m_cancelIndex, m_box);
        // The captured index is the position in m_buttons, so what a tap reports does not depend
        // on where relayout() places the button.
        connect(w, &QAbstractButton::clicked, this, [this, i] { buttonTapped(i); });
        // A child added to a parent that is already visible stays hidden until shown.
        w->show();
        m_buttons[i].widget = w;
    }
    relayout();
}

// Works down the box with y as the running height: title, message, text field, buttons. The box's
// own height is known only at the end, so it is centred last.
void AlertView::relayout()
{
    QWidget* host = parentWidget();
    // Without a parent the alert keeps its own size, or takes the fallback while that is still
    // empty.
    setGeometry(host ? host->rect() : QRect(QPoint(0, 0), size().isEmpty() ? kFallbackWindow : size()));
    const int textWidth = kBoxWidth - 2 * kSidePadding;
    int y = kTopPadding;
    m_titleLabel->setText(m_title);
    m_titleLabel->setVisible(!m_title.isEmpty());
    if (!m_title.isEmpty()) {
        // The height depends on the font and text, so both must be set before it is asked for.
        const int h = m_titleLabel->heightForWidth(textWidth);
        m_titleLabel->setGeometry(kSidePadding, y, textWidth, h);
        y += h;
    }
    // A message alone reads as the alert's whole statement, so it is set larger.
    m_messageLabel->setFont(systemFont(m_title.isEmpty() ? 15 : 13, false));
    m_messageLabel->setText(m_message);
    m_messageLabel->setVisible(!m_message.isEmpty());
    const int buttonsHeight = m_buttons.size() == 2 ? kButtonHeight : int(m_buttons.size()) * kButtonHeight;
    if (!m_message.isEmpty()) {
        if (!m_title.isEmpty())
            y += 4;
        // Limits a long message so that the box fits the window. With a height of 667, a 20 pixel
        // title and two buttons, y is 44 here and the room is 667 - 40 - 44 - 44 - 20 = 519; the
        // rest is cut off. It does not drop below 40, even in a very low window.
        const int room = std::max(40, height() - 40 - buttonsHeight - y - kBottomPadding);
        const int h = std::min(room, m_messageLabel->heightForWidth(textWidth));
        m_messageLabel->setGeometry(kSidePadding, y, textWidth, h);
        y += h;
    }
    if (m_textField) {
        y += 14;
        m_textField->setGeometry(kSidePadding, y, textWidth, kFieldHeight);
        y += kFieldHeight;
    }
    y += kBottomPadding;
    if (m_buttons.size() == 2) {
        const int half = kBoxWidth / 2;
        for (int i = 0; i < 2; ++i) {
            AlertButton* b = m_buttons[i].widget;
            if (!b)
                continue;
            // The second button takes what the first leaves, so the pair fills the box even if its
            // width were odd.
            b->setGeometry(i == 0 ? 0 : half, y, i == 0 ? half : kBoxWidth - half, kButtonHeight);
            b->setProperty("atBottom", true);
            b->setProperty("roundLeft", i == 0);
            b->setProperty("roundRight", i == 1);
            b->setProperty("lineLeft", i == 1);
        }
        y += kButtonHeight;
    } else {
        // Stacked: the cancel button goes to the bottom.
        QList<int> order;
        // With cancel at index 0 and two others the order becomes 1, 2, 0. The indices themselves
        // do not change.
        for (int i = 0; i < m_buttons.size(); ++i)
            if (i != m_cancelIndex)
                order << i;
        if (m_cancelIndex >= 0)
            order << m_cancelIndex;
        for (int k = 0; k < order.size(); ++k) {
            AlertButton* b = m_buttons[order[k]].widget;
            if (!b)
                continue;
            b->setGeometry(0, y, kBoxWidth, kButtonHeight);
            const bool last = k == order.size() - 1;
            // Only the lowest button meets the box's round corners; a single button is also the
            // last and gets both.
            b->setProperty("atBottom", last);
            b->setProperty("roundLeft", last);
            b->setProperty("roundRight", last);
            b->setProperty("lineLeft", false);
            y += kButtonHeight;
        }
    }
    m_box->setGeometry((width() - kBoxWidth) / 2, (height() - y) / 2, kBoxWidth, y);
    update();
}

void AlertView::show()
{
    // m_shown is not reset after dismissal, so an alert can be shown once only.
    if (m_shown)
        return;
    m_shown = true;
    QWidget* window = OverlayHost::window();
    if (window) {
        setParent(window);
        followSizeOf(window);
    } else {
        setWindowFlags(Qt::FramelessWindowHint);
        resize(kFallbackWindow);
    }
    // The alert under this one steps back until this one is gone.
    for (const auto& other : std::as_const(alertStack()))
        if (other && other != this)
            other->QWidget::hide();
    alertStack().append(QPointer<AlertView>(this));
    build();
    // setParent() leaves a widget hidden, so this has to follow it. The class name is needed
    // because show() here would call this method again.
    QWidget::show();
    raise();
    if (m_textField)
        m_textField->setFocus();
    // Comes last because it takes a picture of the finished box.
    animate(true, {});
}

void AlertView::buttonTapped(int index)
{
    if (m_dismissing)
        return;
    // Each handler below may delete the alert, after which no member may be touched.
    QPointer<AlertView> guard(this);
    if (delegateAlive())
        m_delegate->clickedButtonAtIndex(this, index);
    if (!guard)
        return;
    if (index >= 0 && index < m_buttons.size() && m_buttons[index].action) {
        // Runs a copy, so a handler that replaces its own action does not destroy the function
        // being executed.
        auto action = m_buttons[index].action;
        action();
        if (!guard)
            return;
    }
    if (m_onClicked) {
        auto clicked = m_onClicked;
        clicked(index);
        if (!guard)
            return;
    }
    // Does nothing if one of the handlers has already dismissed the alert.
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    if (m_dismissing)
        return;
    // Set before the delegate is told, so a dismissal requested from inside that call returns at
    // once.
    m_dismissing = true;
    QPointer<AlertView> guard(this);
    if (delegateAlive())
        m_delegate->willDismissWithButtonIndex(this, buttonIndex);
    if (!guard)
        return;
    // An alert that was not shown has nothing to zoom out, but the delegate still hears of both
    // steps.
    if (!m_shown || !animated) {
        finishDismissal(buttonIndex);
        return;
    }
    animate(false, [this, buttonIndex] { finishDismissal(buttonIndex); });
}

void AlertView::finishDismissal(int buttonIndex)
{
    QWidget::hide();
    alertStack().removeAll(QPointer<AlertView>(this));
    // The earlier alert returns before the delegate is told, so a new alert shown from that call
    // finds it in place and covers it in turn.
    if (!alertStack().isEmpty() && alertStack().last()) {
        AlertView* previous = alertStack().last();
        previous->QWidget::show();
        previous->raise();
    }
    QPointer<AlertView> guard(this);
    if (delegateAlive())
        m_delegate->didDismissWithButtonIndex(this, buttonIndex);
    if (guard)
        deleteLater();
}

void AlertView::animate(bool in, std::function<void()> done)
{
    // A dismissal during the zoom in replaces that animation, so the two do not write the same
    // fields.
    Animation::stop(m_animation);
    // The box is drawn from a picture while it zooms; the real one comes back at the end.
    m_boxImage = m_box->grab();
    m_box->hide();
    m_animation = Animation::run(
        this, kAnimationMs,
        [this, in](double t) {
            m_dim = in ? t : 1 - t;
            m_boxOpacity = m_dim;
            // Appearing shrinks the box from 1.2 to 1, leaving from 1 to 0.9: at t = 0.5 the scale
            // is 1.1 or 0.95, with the dimming half way in both.
            m_boxScale = in ? 1.2 - 0.2 * t : 1 - 0.1 * t;
            update();
        },
        [this, in, done = std::move(done)] {
            // Dropping the picture stops paintEvent() from drawing it; the real box returns only
            // after a zoom in.
            m_boxImage = QPixmap();
            m_boxScale = 1;
            m_boxOpacity = 1;
            m_box->setVisible(in);
            update();
            // Runs last, once the fields are settled, since on the way out it hides the alert and
            // schedules its deletion.
            if (done)
                done();
        });
}

void AlertView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Filled before the opacity is set, so m_dim alone governs the dimming: 0.5 gives an alpha of
    // 51.
    p.fillRect(rect(), platform::palette::withAlpha(platform::palette::kBlack, int(102 * m_dim)));
    if (!m_boxImage.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(m_boxOpacity);
        const QRectF box(m_box->geometry());
        // Scaled about the box's centre: at 1.2 the 270 pixel width becomes 324, 27 more on each
        // side.
        QSizeF s = box.size() * m_boxScale;
        p.drawPixmap(
            QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s), m_boxImage, QRectF(m_boxImage.rect()));
    }
}

} // namespace platform
