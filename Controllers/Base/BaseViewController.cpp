/*
 * Implements the behaviour screens inherit: set-up, requests, bar buttons, notices and keyboard
 * dismissal. Every request helper goes through send, which shows the loading HUD or label asked
 * for; its callback deals with that indicator first and then passes the answer to the virtual
 * onRequestFinished. The appear and disappear hooks post the tab bar notifications according to
 * the navigation depth. Notices are placed on the window rather than in the screen, while the busy
 * box is a child of the screen.
 */
#include "Controllers/Base/BaseViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/HudIndicators.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/SwipeGestureRecognizer.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <climits>

namespace {

constexpr qint64 kCustomLabHudStayMs = 2000;
constexpr qint64 kCustomLabHudFadeMs = 500;
constexpr int kCustomLabHudMaxTextHeight = 1000;

// What a screen reader says for the bar buttons that show only a picture.
QString accessibleNameForImage(const QString& imageName)
{
    if (imageName == QLatin1String("back"))
        return QStringLiteral("返回");
    if (imageName == QLatin1String("leftImage"))
        return QStringLiteral("诊所列表");
    // A picture without an entry above is announced by its image name, so a new picture-only
    // button needs its own entry to be read out properly.
    return imageName;
}

// The long-notice label: white text on a rounded translucent black box.
class NoticeLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QLabel::paintEvent opens its own; Qt allows
            // only one active painter on a widget at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::withAlpha(Palette::kBlack, 204));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        QLabel::paintEvent(event);
    }
};

// Paints solid black. The translucency comes from the opacity effect startActiciView sets on the
// box, which covers the spinner inside it as well.
class ActivityBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::kBlack);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Finds the widget that notices are placed on. QWidget::window() returns the screen itself when it
// is top-level; the overlay host's window is then preferred, and the screen serves only if there
// is none.
QWidget* windowOf(QWidget* screen)
{
    QWidget* w = screen->window();
    if (w == screen) {
        if (QWidget* host = platform::OverlayHost::window())
            return host;
    }
    return w;
}

void showLoadingHud()
{
    // The HUD is shared, so its colours are set again before each showing, whatever an earlier
    // user left.
    auto& hud = platform::Services::statusHud();
    hud.setBackgroundColor(Palette::kDark);
    hud.setForegroundColor(Palette::kWhite);
    hud.showLoading(QString::fromUtf8(BaseViewController::kLoadingText), platform::StatusHud::Mask::Black);
}

// The loading HUD is one HUD for the whole window. Its dismissal half a second after an answer is
// bound to what the HUD shows when the answer arrives (the loading HUD, or the request layer's
// failure text): a follow-up request started from the screen's callback shows its own loading HUD
// meanwhile, and that one stays up until its own answer.
void scheduleLoadingDismissal()
{
    const quint64 showing = platform::Services::statusHud().showingId();
    platform::after(BaseViewController::kLoadingDismissDelayMs, nullptr, [showing] {
        auto& hud = platform::Services::statusHud();
        // If id 7 was showing when the answer arrived and id 8 shows now, the HUD is left alone. A
        // recorded 0 matches nothing in particular, so then the HUD is dismissed whatever it
        // shows.
        if (showing == 0 || hud.showingId() == showing)
            hud.dismiss();
    });
}

} // namespace

// Passes the recognizer's question on to the screen's protected shouldReceiveTouch, which a nested
// class may call. The plain pointer back is enough because the screen owns this object through
// m_keyboardTapRules.
class BaseViewController::KeyboardTapRules final : public platform::GestureRecognizerDelegate {
public:
    explicit KeyboardTapRules(BaseViewController* screen)
        : m_screen(screen)
    {
    }
    bool shouldReceiveTouch(platform::GestureRecognizer* recognizer, QWidget* touchedWidget) override
    {
        return m_screen->shouldReceiveTouch(recognizer, touchedWidget);
    }

private:
    BaseViewController* m_screen;
};

BaseViewController::BaseViewController(QWidget* parent)
    : platform::ViewController(parent)
{
}

BaseViewController::~BaseViewController() = default;

void BaseViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppStyle::kBackground);
    setPalette(pal);
    // Without this a child widget would not paint the palette's Window colour, and whatever lies
    // behind would show through.
    setAutoFillBackground(true);
}

void BaseViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // A count of 1 means this is the first screen of its stack, the only depth at which the bar is
    // asked back. A screen outside a navigation controller posts nothing.
    if (auto* nav = navigationController(); nav && nav->count() == 1)
        showTabbar();
}

void BaseViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    // The counterpart of viewWillAppear: the bar is sent away only while the stack holds more than
    // one screen.
    if (auto* nav = navigationController(); nav && nav->count() > 1)
        hideTabbar();
}

void BaseViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Only a screen that sent a request through the helpers without a handler of its own gets here: its
    // answers would vanish unseen. A debug build, and so every test, stops on it.
    qCritical("%s received the answer of \"%s\" but handles no answers", metaObject()->className(), qPrintable(tag));
    // Q_ASSERT_X does nothing in a normal release build, where the message above is the only sign.
    Q_ASSERT_X(false, metaObject()->className(), "a screen that sends requests handles their answers");
}

// The loading HUD stays up for half a second after the answer, unlike postWithDic, which takes it
// down at once.
void BaseViewController::post(
    QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params)
{
    send(false, tag.toString(), uri, cls, params, LoadingHud::DismissLater, false);
}

void BaseViewController::postWithNoHud(
    QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params)
{
    send(false, tag.toString(), uri, cls, params, LoadingHud::None, false);
}

// Absent parameters are sent as an empty set. The HUD is already down when onRequestFinished runs,
// so that handler can put up a notice of its own.
void BaseViewController::postWithDic(
    QAnyStringView tag, const QString& uri, const RecordClass* cls, const std::optional<RequestParams>& params)
{
    send(false, tag.toString(), uri, cls, params.value_or(RequestParams()), LoadingHud::DismissAtOnce, false);
}

void BaseViewController::postWithDicAndNoHud(
    QAnyStringView tag, const QString& uri, const RecordClass* cls, const std::optional<RequestParams>& params)
{
    send(false, tag.toString(), uri, cls, params.value_or(RequestParams()), LoadingHud::None, false);
}

// Handles the HUD and absent parameters as postWithDic does, but goes through getExecute.
void BaseViewController::getWithDic(
    QAnyStringView tag, const QString& uri, const RecordClass* cls, const std::optional<RequestParams>& params)
{
    send(true, tag.toString(), uri, cls, params.value_or(RequestParams()), LoadingHud::DismissAtOnce, false);
}

void BaseViewController::getWithNoHud(
    QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params)
{
    send(true, tag.toString(), uri, cls, params, LoadingHud::None, false);
}

// Shows the screen's own loading label instead of the HUD; without a label set, the request runs
// with no indicator.
void BaseViewController::load(
    QAnyStringView tag, const QString& uri, const RecordClass* cls, const RequestParams& params)
{
    send(false, tag.toString(), uri, cls, params, LoadingHud::None, true);
}

// The one way out for all request helpers. The indicator goes up before the request starts, so
// that an answer can only arrive after it and take it down again.
void BaseViewController::send(bool isGet, const QString& tag, const QString& uri, const RecordClass* cls,
    const RequestParams& params, LoadingHud hud, bool useLoadingLabel)
{
    if (hud != LoadingHud::None)
        showLoadingHud();
    if (useLoadingLabel && m_loadingLabel)
        m_loadingLabel->show();
    // The callback holds a copy of this, which keeps the screen alive until the callback itself is
    // gone.
    const platform::Retained<BaseViewController> screen(this);
    BaseRequestCallback callback
        = [screen, tag, hud, useLoadingLabel](const BaseInfoPtr& result, int status, const std::optional<QString>& msg,
              const std::optional<QJsonObject>& answer, const std::optional<RecordList>& list) {
              // This comes before onRequestFinished, which may start another request: a dismissal
              // after it would hit the new request's HUD, or record that HUD's id as the one to
              // dismiss. It also comes before the check of the screen, so the HUD is dealt with in
              // either case.
              if (hud == LoadingHud::DismissLater)
                  scheduleLoadingDismissal();
              else if (hud == LoadingHud::DismissAtOnce)
                  platform::Services::statusHud().dismiss();
              BaseViewController* self = screen.get();
              if (!self)
                  return;
              // Tested again because the label is held in a QPointer and may have been deleted or
              // replaced while the request ran.
              if (useLoadingLabel && self->m_loadingLabel)
                  self->m_loadingLabel->hide();
              self->onRequestFinished(tag, result, status, msg, answer, list);
          };
    if (isGet)
        BaseRequest::shared().getExecute(uri, params, cls, std::move(callback));
    else
        BaseRequest::shared().execute(uri, params, cls, std::move(callback));
}

void BaseViewController::setCustomLabP(const QString& text)
{
    auto* label = new QLabel(this);
    label->setGeometry(150, 0, 40, 40);
    // QLabel guesses the format by default and could render a title that contains tags as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(AppStyle::systemFont(20, true));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Palette::kWhite);
    label->setPalette(pal);
    // A QPointer, so it turns null by itself if the label is deleted.
    customLab = label;
    navigationItem()->setTitleView(label);
}

platform::Button* BaseViewController::setNaviBarButtonItemImage(const QString& imageName, int x, int y, int w, int h,
    const QString& title, std::function<void()> sel, const QString& lOrR, const QColor& titleColor)
{
    auto* button = new platform::Button(this);
    button->setGeometry(x, y, w, h);
    button->setTitle(title);
    button->setTitleFont(AppStyle::systemFont(14));
    button->setContentHorizontalAlignment(platform::Button::Alignment::Right);
    const bool hasImage = !imageName.isEmpty();
    const bool hasTitle = !title.isEmpty();
    // A title alone is drawn in the given colour, and a picture alone becomes the button's image.
    // With both, the picture goes behind the title as background. With neither, the button stays
    // blank, which hideBackBtn makes use of.
    if (hasTitle && !hasImage) {
        button->setTitleColor(titleColor);
    } else if (hasImage && !hasTitle) {
        button->setImage(platform::imageNamed(imageName));
    } else if (hasImage && hasTitle) {
        button->setBackgroundImage(platform::imageNamed(imageName));
        button->setTitleColor(titleColor);
    }
    // With no title there is no text for a screen reader, so the name is taken from the picture.
    if (hasImage && !hasTitle)
        button->setAccessibleName(accessibleNameForImage(imageName));
    // An empty function is not connected, since calling it would throw; such a button ignores
    // clicks.
    if (sel)
        connect(button, &QAbstractButton::clicked, this, [sel = std::move(sel)] { sel(); });
    // Only the exact word "left" picks the left side; any other value puts the button on the
    // right.
    if (lOrR == QLatin1String("left"))
        navigationItem()->setLeftBarButtonItem(button);
    else
        navigationItem()->setRightBarButtonItem(button);
    return button;
}

void BaseViewController::backBtn()
{
    // The click calls the virtual leftAc, so a subclass changes what going back does by overriding
    // that, with the same button.
    setNaviBarButtonItemImage(
        QStringLiteral("back"), 0, 10, 12, 20, QString(), [this] { leftAc(); }, QStringLiteral("left"),
        Palette::kWhite);
}

void BaseViewController::leftAc()
{
    endEditing();
    // Without a navigation controller only the editing ends.
    if (auto* nav = navigationController())
        nav->popViewController(true);
}

void BaseViewController::hideBackBtn()
{
    // Fills the left place with a blank button of no size and no action, which takes over from the
    // button set there before.
    setNaviBarButtonItemImage(QString(), 0, 0, 0, 0, QString(), {}, QStringLiteral("left"), QColor());
}

void BaseViewController::doLeft()
{
    setNaviBarButtonItemImage(
        QStringLiteral("leftImage"), 10, 0, 20, 11, QString(), [this] { doLeftAc(); }, QStringLiteral("left"),
        Palette::kWhite);
}

void BaseViewController::doLeftAc()
{
    // Outside a drawer the button does nothing.
    if (auto* drawer = drawerController()) {
        drawer->setShowsShadow(false);
        drawer->toggleLeftDrawer(true);
    }
}

void BaseViewController::setSubViewExternNone()
{
    setExtendsUnderTopBar(false);
}

void BaseViewController::hideTabbar()
{
    // This only posts. The tab bar reacts while it is registered, from its viewWillAppear to its
    // viewDidDisappear.
    platform::Services::notifications().post(kHideTabbar);
}

void BaseViewController::showTabbar()
{
    platform::Services::notifications().post(kShowTabbar);
}

void BaseViewController::showMbHudWithInfo(QAnyStringView text)
{
    auto* hud = new platform::ProgressHud(windowOf(this));
    hud->setMode(platform::ProgressHud::Mode::Text);
    hud->setDetailsLabelText(text.toString());
    hud->setDetailsLabelFont(AppStyle::systemFont(17));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setDimBackground(false);
    // The HUD removes itself once hidden, so nobody has to delete it, and the QPointer mbHud does
    // not dangle afterwards.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    // The end is set right after the start, so the notice goes away without another call. A second
    // notice gets a HUD of its own, and mbHud then points to the newer one.
    hud->hide(true, kInfoHudMs);
    mbHud = hud;
}

void BaseViewController::customLabHud(QAnyStringView textView)
{
    const QString text = textView.toString();
    QWidget* window = windowOf(this);
    const int screenWidth = window->width();
    auto* label = new NoticeLabel(window);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppStyle::systemFont(16));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Palette::kWhite);
    label->setPalette(pal);
    label->setText(text);
    // Qt reports the whole text's height whatever the box's: the bound is applied here.
    const int textHeight
        = std::min(QFontMetrics(label->font())
                       .boundingRect(QRect(0, 0, screenWidth - 35, kCustomLabHudMaxTextHeight), Qt::TextWordWrap, text)
                       .height(),
            kCustomLabHudMaxTextHeight);
    const int height = textHeight + 20;
    // The text was measured 5 narrower than the label, so it cannot need more lines here than were
    // counted. In a 375 by 667 window, a text 20 high gives a box 40 high and 345 wide at (15,
    // 597), which ends 30 above the bottom.
    label->setGeometry(15, window->height() - 30 - height, screenWidth - 30, height);
    // Works on the label as a whole, so text and box fade together. The label owns the effect.
    auto* effect = new QGraphicsOpacityEffect(label);
    effect->setOpacity(1.0);
    label->setGraphicsEffect(effect);
    label->show();
    label->raise();
    QPointer<QLabel> guard(label);
    // The effect lives only as long as the label, so the delay and the fade are both given the
    // label as their context object.
    platform::after(kCustomLabHudStayMs, label, [guard, effect] {
        platform::Animation::run(
            guard, kCustomLabHudFadeMs, [effect](double t) { effect->setOpacity(1.0 - t); },
            [guard] {
                if (guard)
                    guard->deleteLater();
            });
    });
}

void BaseViewController::popAfter(qint64 delayMs)
{
    const platform::Retained<BaseViewController> self(this);
    platform::after(delayMs, this, [self] {
        // The navigation controller is looked up only after the delay; a screen that no longer has
        // one by then pops nothing.
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}

void BaseViewController::showAlertView(const QString& text)
{
    platform::AlertView::show(QString(), text, QStringLiteral("确定"), {});
}

void BaseViewController::hideKeyboardByTapGesture()
{
    // Kept as a member because the recognizer gets only a plain pointer to it. A repeated call
    // uses the same object again.
    if (!m_keyboardTapRules)
        m_keyboardTapRules = std::make_unique<KeyboardTapRules>(this);
    platform::onTap(this, this, [this] { hideKeyBoard(); })->setDelegate(m_keyboardTapRules.get());
    // The swipe gets no delegate, so the row rule in shouldReceiveTouch holds for the tap only.
    auto* swipe = new platform::SwipeGestureRecognizer(this);
    swipe->setDirection(platform::SwipeGestureRecognizer::Up | platform::SwipeGestureRecognizer::Down);
    swipe->attach(this);
    connect(swipe, &platform::GestureRecognizer::triggered, this, [this](platform::GestureRecognizer* r) {
        // The signal is checked for its state, so the keyboard closes only on a swipe that was
        // recognized.
        if (r->state() == platform::GestureRecognizer::Recognized)
            hideKeyBoard();
    });
}

bool BaseViewController::shouldReceiveTouch(platform::GestureRecognizer*, QWidget* touchedWidget)
{
    // A touch on a table row belongs to the row, so that rows can still be selected. Labels and
    // pictures in a row take touches in Qt (not on the phone), so the whole content of a cell counts.
    for (QWidget* w = touchedWidget; w && w != this; w = w->parentWidget()) {
        // Climbs from the touched widget towards the screen. For a label in a row, the climb
        // reaches the content view, whose parent is the cell, and the touch is refused. A touch
        // outside any content view, or on no widget, is accepted.
        auto* cell = qobject_cast<platform::TableViewCell*>(w->parentWidget());
        if (cell && cell->contentView() == w)
            return false;
    }
    return true;
}

void BaseViewController::hideKeyBoard()
{
    endEditing();
}

QSize BaseViewController::sizeWithString(const QLabel* label) const
{
    // Without a label the result is a default QSize, which is invalid (-1 by -1) rather than zero.
    if (!label)
        return {};
    // Wraps at the label's present width with no limit on height, so the label needs its final
    // width and font before this is called.
    return QFontMetrics(label->font())
        .boundingRect(QRect(0, 0, label->width(), INT_MAX), Qt::TextWordWrap, label->text())
        .size();
}

void BaseViewController::startActiciView()
{
    // Removes an earlier box first, so repeated starts never leave two on the screen.
    stopActiciView();
    auto* box = new ActivityBox(this);
    // Centred on the screen, not on the view, which may start below the bars.
    const QSize screen = platform::MainScreen::main().bounds();
    // Converts from window to view coordinates. On a 375 by 667 screen with the view starting 64
    // below the window's top, the centre (187, 333) becomes (187, 269), and the box goes to (152,
    // 234).
    const QPoint centre = window() ? mapFrom(window(), QPoint(screen.width() / 2, screen.height() / 2))
                                   : QPoint(width() / 2, height() / 2);
    box->setGeometry(centre.x() - 35, centre.y() - 35, 70, 70);
    auto* effect = new QGraphicsOpacityEffect(box);
    effect->setOpacity(0.7);
    box->setGraphicsEffect(effect);
    auto* spinner = new platform::SpinnerView(platform::SpinnerView::Style::Spokes, box);
    spinner->setColor(Palette::kWhite);
    const QSize s = spinner->sizeHint();
    spinner->setGeometry((70 - s.width()) / 2, (70 - s.height()) / 2, s.width(), s.height());
    spinner->startAnimating();
    box->show();
    box->raise();
    activityIV = box;
}

void BaseViewController::stopActiciView()
{
    // Null if no box was started or it was deleted along with its parent, so stopping without a
    // start does nothing.
    if (activityIV) {
        if (auto* spinner = activityIV->findChild<platform::SpinnerView*>())
            spinner->stopAnimating();
        // Hidden at once, since deleteLater waits for the event loop.
        activityIV->hide();
        activityIV->deleteLater();
    }
    // The QPointer would keep pointing to the old box until its deletion is carried out, and a
    // second stop before then would find it again.
    activityIV = nullptr;
}
