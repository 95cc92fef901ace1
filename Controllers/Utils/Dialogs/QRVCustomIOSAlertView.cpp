/*
 * Shows a modal box with custom content and up to two buttons over a dimmed host view. show()
 * attaches the dialog to its host, builds the box around the content and zooms it in; a button tap
 * goes to the delegate and then to the block; close() zooms out and deletes the dialog. While
 * zooming, the real box is hidden and paintEvent() draws a picture of it from the shared scale,
 * opacity and dim values. The static makers at the end fill in a titled message and return the
 * dialog unshown.
 */
#include "Controllers/Utils/Dialogs/QRVCustomIOSAlertView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/UIButton+FillColor.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The box: a soft grey gradient, rounded, its content clipped to the rounding.
class DialogBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Palette::kAlertLine);
        gradient.setColorAt(0.5, Palette::kAlertFill);
        gradient.setColorAt(1, Palette::kAlertLine);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), QRVCustomIOSAlertView::kCornerRadius, QRVCustomIOSAlertView::kCornerRadius);
        p.fillPath(path, gradient);
    }
    // The mask clips child widgets as well, which painting a rounded path cannot do: without it
    // the content's square corners would cover the rounding. It depends on the size, so it is
    // rebuilt on each resize.
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), QRVCustomIOSAlertView::kCornerRadius, QRVCustomIOSAlertView::kCornerRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

QWidget* fallbackParent()
{
    return platform::OverlayHost::window();
}

} // namespace

QRVCustomIOSAlertView::QRVCustomIOSAlertView()
    : QRVCustomIOSAlertView(nullptr)
{
}

// The dialog starts as its own delegate, so without another one a button tap simply closes it. The
// geometry set here is provisional; show() replaces it with the host's rectangle.
QRVCustomIOSAlertView::QRVCustomIOSAlertView(QWidget* parentView)
    : QWidget(nullptr)
    , m_parentView(parentView)
    , m_delegate(this)
{
    setObjectName(QStringLiteral("customIOSAlertView"));
    if (parentView)
        setGeometry(parentView->geometry());
    else
        setGeometry(QRect(QPoint(0, 0), platform::MainScreen::main().bounds()));
}

QRVCustomIOSAlertView::~QRVCustomIOSAlertView()
{
    // The animation callbacks use this object, so they must not run once destruction has begun.
    platform::Animation::stop(m_animation);
    // Content never laid into a box is still the dialog's.
    if (m_containerView && !m_containerView->parent())
        delete m_containerView;
}

void QRVCustomIOSAlertView::setContainerView(QWidget* view)
{
    m_containerView = view;
}

void QRVCustomIOSAlertView::setDelegate(QRVCustomIOSAlertViewDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    // Remembers whether the delegate was a QObject. Later a null m_delegateObject alone would be
    // ambiguous: it could mean a delegate destroyed since, or one that never was a QObject and
    // cannot be tracked.
    m_delegateIsObject = m_delegateObject != nullptr;
}

QList<QAbstractButton*> QRVCustomIOSAlertView::buttons() const
{
    QList<QAbstractButton*> out;
    // Only direct children of the box count, so buttons nested inside the content are left out.
    // Sorting by tag gives the order of the titles rather than that of the child list.
    if (m_dialogView)
        for (QAbstractButton* b : m_dialogView->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            out << b;
    std::sort(out.begin(), out.end(),
        [](QAbstractButton* a, QAbstractButton* b) { return a->property("tag").toInt() < b->property("tag").toInt(); });
    return out;
}

QWidget* QRVCustomIOSAlertView::createContainerView()
{
    // Without content a blank 300 by 150 widget stands in, so the box has a size to be built from.
    if (!m_containerView) {
        m_containerView = new QWidget;
        m_containerView->resize(300, 150);
    }
    const QSize content = m_containerView->size();
    auto* box = new DialogBox(this);
    box->setObjectName(QStringLiteral("customIOSAlertDialog"));
    // The content sets the width, and the button row and its spacer are added below it. The
    // content's size must therefore be final before show().
    const int height = content.height() + buttonHeight() + buttonSpacerHeight();
    box->setGeometry((width() - content.width()) / 2, (this->height() - height) / 2, content.width(), height);
    // From here the box owns the content, and the destructor no longer deletes it separately.
    m_containerView->setParent(box);
    m_containerView->move(0, 0);
    m_containerView->show();
    addButtonsToView(box);
    return box;
}

void QRVCustomIOSAlertView::addButtonsToView(QWidget* container)
{
    // No titles or more than two give a box without any buttons. Past this check the tags 0 and 1
    // are valid indexes into the titles.
    if (m_buttonTitles.isEmpty() || m_buttonTitles.size() > 2)
        return;
    using State = platform::Button::State;
    const QColor green = AppStyle::kGreen;
    // Measured from the bottom edge, so the row sits one spacer above it whatever the content's
    // height.
    const int top = container->height() - kDefaultButtonSpacerHeight - kDefaultButtonHeight;
    auto make = [&](int tag, int x) {
        platform::Button* button = textButton(container, m_buttonTitles[tag], { .cornerRadius = kCornerRadius },
            QRect(x, top, kButtonWidth, kDefaultButtonHeight));
        button->setProperty("tag", tag);
        connect(
            button, &QAbstractButton::clicked, this, [this, button] { customIOS7dialogButtonTouchUpInside(button); });
        return button;
    };
    const int center = container->width() / 2;
    if (m_buttonTitles.size() == 1) {
        platform::Button* button = make(0, center - kButtonWidth / 2);
        button->setTitleColor(green, State::Normal);
        button->setTitleColor(green, State::Highlighted);
        LayerBorder::apply(button, 1, green, kCornerRadius);
        return;
    }
    // The pair leaves 20 between the buttons, 10 on each side of the centre. In a 280 wide box the
    // centre is 140, so the first ends at 130 and the second starts at 150.
    platform::Button* confirm = make(0, center - 10 - kButtonWidth);
    confirm->setTitleColor(Palette::kWhite, State::Normal);
    UIButtonFillColor::setBackgroundColor(confirm, green, State::Normal);
    platform::Button* other = make(1, center + 10);
    other->setTitleColor(green, State::Normal);
    LayerBorder::apply(other, 1, green, kCornerRadius);
}

void QRVCustomIOSAlertView::show()
{
    if (m_shown)
        return;
    QWidget* host = m_parentView ? m_parentView.data() : fallbackParent();
    if (!host)
        return;
    // Set only after a host was found, so a call that found none can be repeated later.
    m_shown = true;
    setParent(host);
    // Must come before createContainerView(), which centres the box by the dialog's current size.
    setGeometry(host->rect());
    // Lets eventFilter() follow the host's size, as a child widget is not resized along with its
    // parent.
    host->installEventFilter(this);
    m_dialogView = createContainerView();
    QWidget::show();
    raise();
    animate(true, {});
}

void QRVCustomIOSAlertView::customIOS7dialogButtonTouchUpInside(QAbstractButton* sender)
{
    const int tag = sender->property("tag").toInt();
    // The delegate may delete the dialog during its call, so the guard is checked before any
    // member is read again.
    QPointer<QRVCustomIOSAlertView> guard(this);
    const bool delegateGone = m_delegateIsObject && !m_delegateObject;
    if (m_delegate && !delegateGone)
        m_delegate->customIOS7dialogButtonTouchUpInside(this, tag);
    if (guard && m_onButtonTouchUpInside) {
        // Runs a copy, because the block may delete the dialog or set another block, which would
        // destroy the function while it is running.
        const ButtonBlock block = m_onButtonTouchUpInside;
        block(this, tag);
    }
}

void QRVCustomIOSAlertView::customIOS7dialogButtonTouchUpInside(QRVCustomIOSAlertView* alertView, int buttonIndex)
{
    (void)buttonIndex;
    alertView->close();
}

void QRVCustomIOSAlertView::close()
{
    // The delegate and the block may both close the dialog on one tap; the second call ends here
    // instead of restarting the animation.
    if (m_closing)
        return;
    m_closing = true;
    // A dialog that was never shown has nothing to animate and is simply deleted.
    if (!m_shown) {
        deleteLater();
        return;
    }
    animate(false, [this] {
        hide();
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        // Deletion waits for the event loop, since this runs inside the dialog's own animation
        // callback.
        deleteLater();
    });
}

void QRVCustomIOSAlertView::centerDialog()
{
    if (!m_dialogView)
        return;
    m_dialogView->move((width() - m_dialogView->width()) / 2, (height() - m_dialogView->height()) / 2);
}

// Runs the zoom in either direction and calls `done`, if there is one, at the end. Entering takes
// the scale from 1.3 to 1 and the opacity from 0.5 to 1; leaving takes them from 1 to 0.6 and from
// 1 to 0. Halfway in, t = 0.5 gives a scale of 1.15 and an opacity of 0.75.
void QRVCustomIOSAlertView::animate(bool in, std::function<void()> done)
{
    platform::Animation::stop(m_animation);
    // The box is drawn from a picture while it zooms; the real one comes back at the end.
    m_boxImage = m_dialogView ? m_dialogView->grab() : QPixmap();
    // While hidden, the box and its buttons take no taps, so a choice can be made only after the
    // entrance has finished.
    if (m_dialogView)
        m_dialogView->hide();
    m_animation = platform::Animation::run(
        this, kAnimationMs,
        [this, in](double t) {
            m_dim = in ? t : 1 - t;
            m_boxOpacity = in ? 0.5 + 0.5 * t : 1 - t;
            m_boxScale = in ? 1.3 - 0.3 * t : 1 - 0.4 * t;
            update();
        },
        [this, in, done = std::move(done)] {
            // Without a picture paintEvent() draws just the dimming and the shadow, and the
            // visible box paints itself. After leaving, the opacity of 0 removes the shadow too.
            m_boxImage = QPixmap();
            m_boxScale = 1;
            m_boxOpacity = in ? 1 : 0;
            if (m_dialogView)
                m_dialogView->setVisible(in);
            update();
            if (done)
                done();
        });
}

void QRVCustomIOSAlertView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At full dim the alpha is 102 of 255, which is 0.4.
    p.fillRect(rect(), Palette::withAlpha(Palette::kBlack, qRound(102 * m_dim)));
    if (!m_dialogView)
        return;
    const QRectF box(m_dialogView->geometry());
    const QSizeF s = box.size() * m_boxScale;
    // Scales about the box's centre: a 280 by 200 box at 1.3 is drawn 364 by 260 around the same
    // point.
    const QRectF drawn(box.center() - QPointF(s.width() / 2, s.height() / 2), s);
    // The box's shadow: black at 0.1, 8 points soft, lifted up and to the left by 4.
    p.save();
    p.setOpacity(m_boxOpacity);
    p.setPen(Qt::NoPen);
    // Eight nested outlines imitate a blur. Each has alpha 3 (25.5 / 8 = 3.19, rounded), so the
    // outermost ring gets one layer and the middle all eight, close to 0.1 in total.
    for (int r = 8; r >= 1; r -= 1) {
        QPainterPath shadow;
        shadow.addRoundedRect(drawn.translated(-4, -4).adjusted(-r, -r, r, r), kCornerRadius + r, kCornerRadius + r);
        p.fillPath(shadow, Palette::withAlpha(Palette::kBlack, qRound(255 * 0.1 / 8)));
    }
    p.restore();
    if (!m_boxImage.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(m_boxOpacity);
        p.drawPixmap(drawn, m_boxImage, QRectF(m_boxImage.rect()));
    }
}

bool QRVCustomIOSAlertView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The box keeps its size and is only centred again. This works during a zoom too, since
        // the picture is placed by the box's geometry.
        setGeometry(parentWidget()->rect());
        centerDialog();
    }
    // The event is only observed; passing it on lets the host handle its resize as usual.
    return QWidget::eventFilter(watched, event);
}

// The dimmed screen takes no touches while the dialog is up.
void QRVCustomIOSAlertView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void QRVCustomIOSAlertView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

QWidget* QRVCustomIOSAlertView::tipContent(const QString& title, const QString& message)
{
    auto* content = new QWidget;
    content->resize(kTipWidth, 100);

    auto* header = new QWidget(content);
    header->setObjectName(QStringLiteral("tipHeader"));
    header->setGeometry(0, 0, kTipWidth, 44);
    fillBackground(header, AppStyle::kGreen);
    plainLabel(header, title, UtilsStyle::kTipTitle, QRect(20, 0, header->width() - 40, 44))
        ->setObjectName(QStringLiteral("tipTitle"));

    // Measured at the same 260 width the label gets; with a different width the lines would wrap
    // differently and the height would not fit.
    const int height = wrappedTextHeight(fontOf(UtilsStyle::kTipMessage), message, 260);
    QLabel* messageLabel = plainLabel(content, message, UtilsStyle::kTipMessage, QRect(20, 44 + 20, 260, height));
    messageLabel->setObjectName(QStringLiteral("tipMessage"));
    // QRect::bottom() is one less than top plus height, hence the + 1. A message 40 high starts at
    // 64, bottom() is 103, and the content becomes 124 high with its margin of 20.
    content->resize(kTipWidth, messageLabel->geometry().bottom() + 1 + 20);
    return content;
}

QRVCustomIOSAlertView* QRVCustomIOSAlertView::oneButtonAlertWithBtnTitle(
    const QString& btnTitle, const QString& title, const QString& message, ButtonBlock onButtonTouchUpInside)
{
    auto* alert = new QRVCustomIOSAlertView;
    alert->setTitle(title);
    alert->setMessage(message);
    alert->setContainerView(tipContent(title, message));
    alert->setButtonTitles({ btnTitle });
    // Closing first is fine for the block that follows: close() only starts the exit or schedules
    // deletion, so `view` is still valid there. With the default delegate the dialog is already
    // closing, and this call does nothing.
    alert->setOnButtonTouchUpInside([block = std::move(onButtonTouchUpInside)](QRVCustomIOSAlertView* view, int index) {
        view->close();
        if (block)
            block(view, index);
    });
    alert->setUseMotionEffects(true);
    return alert;
}

QRVCustomIOSAlertView* QRVCustomIOSAlertView::twoButtonAlertWithBtnTitle(
    const QStringList& btnTitles, const QString& title, const QString& message, ButtonBlock onButtonTouchUpInside)
{
    auto* alert = new QRVCustomIOSAlertView;
    alert->setTitle(title);
    alert->setMessage(message);
    alert->setContainerView(tipContent(title, message));
    // The first title becomes the filled button on the left and the second the outlined one on the
    // right, reported as 0 and 1. The list should hold one or two titles, as a longer one shows no
    // buttons.
    alert->setButtonTitles(btnTitles);
    alert->setOnButtonTouchUpInside([block = std::move(onButtonTouchUpInside)](QRVCustomIOSAlertView* view, int index) {
        view->close();
        if (block)
            block(view, index);
    });
    alert->setUseMotionEffects(true);
    return alert;
}
