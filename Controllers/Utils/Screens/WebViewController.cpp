/*
 * Shows one web page with a thin load bar above it and, for flagged previews, a button that passes
 * a ready-made text to a sharing channel. viewDidLoad builds the parts in order; from then on the
 * web view's progress signal drives the bar through webViewProgress. The share text is composed
 * once during loading, so the address, flag and records must be set before that. A click goes
 * through shareClick, which checks the audit states, to the sheet, whose choice returns through
 * choseAtIndex to the matching send method. One fade timer and one animation are shared by
 * successive loads.
 */
#include "Controllers/Utils/Screens/WebViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Models/Base/PublishState.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/WebView.h"

#include <QPainter>

namespace {
bool mayShare(qint64 publish)
{
    return publish == PublishState::Approved || publish == PublishState::ChangeUnderReview;
}
} // namespace

WebProgressView::WebProgressView(QWidget* parent)
    : QWidget(parent)
{
    // The bar lies over the web view, so without this the strip it covers would swallow clicks
    // meant for the page.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WebProgressView::setProgress(double progress)
{
    // The clamp also bounds the fade-out delay that webViewProgress derives from this value to
    // between 0 and 1000 ms.
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void WebProgressView::setAlpha(double alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    update();
}

void WebProgressView::paintEvent(QPaintEvent*)
{
    if (m_alpha <= 0)
        return;
    QPainter p(this);
    p.setOpacity(m_alpha);
    // The bar is 2 points of the brand green along the top; the rest stays clear over the page.
    p.fillRect(QRectF(0, 0, width() * m_progress, 2), AppStyle::kGreen);
}

WebViewController::WebViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

WebViewController::~WebViewController()
{
    // Both callbacks reach back into this controller, so neither may run once it is gone.
    platform::cancelTimer(m_fadeOutTimer);
    platform::Animation::stop(m_fade);
}

void WebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(title());
    backBtn();
    hideTabbar();
    requestWebView();
    initProgressView();
    // Must come after the setters have run and before a share can be sent, as every send method
    // reads the text stored here.
    isKindOfModel();
    if (m_flag == QLatin1String(kShareFlag) || m_flag == QLatin1String(kPreviewShareFlag))
        addShareButton();
}

void WebViewController::requestWebView()
{
    const platform::MainScreen& screen = platform::MainScreen::main();
    m_webView = new platform::WebView(this);
    m_webView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_webView->show();
    connect(m_webView, &platform::WebView::progressChanged, this, &WebViewController::webViewProgress);
    // An address that may not be opened leaves the page empty; load errors are not reported.
    m_webView->loadRequest(QUrl(m_webUrlString));
}

void WebViewController::initProgressView()
{
    m_progressView = new WebProgressView(this);
    m_progressView->setGeometry(0, 0, platform::MainScreen::main().width(), 5);
    m_progressView->show();
    // The web view is a sibling filling the same area; raising keeps the bar on top of it.
    m_progressView->raise();
}

void WebViewController::webViewProgress(double progress)
{
    // Each fade starts from the current opacity, so reversing one midway does not jump: from 0.4
    // to 1, halfway through gives 0.7.
    auto fadeTo = [this](double to) {
        platform::Animation::stop(m_fade);
        const double from = m_progressView->alpha();
        m_fade = platform::Animation::run(m_progressView, kProgressFadeMs,
            [this, from, to](double t) { m_progressView->setAlpha(from + (to - from) * t); });
    };
    // A new load drops a fade-out still pending from the previous one, which would otherwise hide
    // the bar in mid-load. Values between 0 and 1 skip both branches and only move the bar.
    if (progress <= 0) {
        platform::cancelTimer(m_fadeOutTimer);
        m_fadeOutTimer = 0;
        m_progressView->setProgress(0);
        fadeTo(1);
    } else if (progress >= 1) {
        // The bar lingers while it runs to its end: the further it had to go, the longer.
        const qint64 delay = qRound64((1 - m_progressView->progress()) * 1000);
        // Replaces any earlier timer, so at most one fade-out is pending. With the bar at 0.6 the
        // delay is 400 ms.
        platform::cancelTimer(m_fadeOutTimer);
        m_fadeOutTimer = platform::after(delay, m_progressView, [fadeTo] { fadeTo(0); });
    }
    // Has to stay last: the delay above is computed from the previous progress, and would be 0 if
    // the new value were stored first.
    m_progressView->setProgress(progress);
}

void WebViewController::isKindOfModel()
{
    // A later record's text replaces an earlier one's; a preview carries one record.
    if (m_docInfoModel)
        m_shareStr = PageShare::doctorText(m_webUrlString);
    if (m_clinicModel && m_flag == QLatin1String(kPreviewShareFlag))
        m_shareStr = PageShare::clinicText(m_docArray, m_webUrlString);
    if (m_docServiceModel)
        m_shareStr = PageShare::serviceText(m_docServiceModel->service_name, m_webUrlString);
}

void WebViewController::addShareButton()
{
    auto* button = new platform::Button;
    button->setGeometry(30, 0, 35, 30);
    button->setTitle(QStringLiteral("分享"));
    button->setTitleColor(Palette::kWhite);
    button->setTitleFont(AppStyle::systemFont(17));
    connect(button, &QAbstractButton::clicked, this, &WebViewController::shareClick);
    navigationItem()->setRightBarButtonItem(button);
    m_shareButton = button;
}

void WebViewController::shareClick()
{
    // The state is read at each click, not when the page loads. Absent records are skipped, and
    // the first unapproved one ends the call with its own message.
    if (m_docInfoModel && !mayShare(m_docInfoModel->publish)) {
        showInfo(QStringLiteral("医生信息未审核通过，无法分享"));
        return;
    }
    if (m_docServiceModel && !mayShare(m_docServiceModel->publish)) {
        showInfo(QStringLiteral("当前服务未审核通过，无法分享"));
        return;
    }
    if (m_clinicModel && !mayShare(m_clinicModel->publish)) {
        showInfo(QStringLiteral("当前诊所未审核通过，无法分享"));
        return;
    }
    // The pointer clears itself when the sheet is destroyed, so this only blocks a second sheet
    // while one is open.
    if (m_sheet && m_sheet->isOpen())
        return;
    addSheetView();
}

void WebViewController::addSheetView()
{
    m_sheet = CustomActionSheet::showPageShare(this);
}

void WebViewController::choseAtIndex(int index)
{
    switch (index) {
    case PageShare::WeChatSession:
        sendFriendsContent();
        break;
    case PageShare::WeChatTimeline:
        sendCircleContent();
        break;
    case PageShare::Sms:
        sendSMSContent();
        break;
    case PageShare::QQ:
        QQ();
        break;
    case PageShare::QZone:
        QQKJ();
        break;
    default:
        break;
    }
}

void WebViewController::showInfo(const QString& text)
{
    showMbHudWithInfo(text);
}

void WebViewController::sendFriendsContent()
{
    PageShare::sendWeChat(false, m_shareStr, [this](const QString& text) { showInfo(text); });
}

void WebViewController::sendCircleContent()
{
    PageShare::sendWeChat(true, m_shareStr, [this](const QString& text) { showInfo(text); });
}

void WebViewController::sendSMSContent()
{
    // The composer may end after the screen has gone.
    QPointer<WebViewController> guard(this);
    PageShare::sendSms(m_shareStr, [guard](const QString& text) {
        if (guard)
            guard->showInfo(text);
    });
}

void WebViewController::QQ()
{
    handleSendResult(PageShare::sendQQ(m_shareStr));
}

void WebViewController::QQKJ()
{
    handleSendResult(PageShare::sendQZone(m_shareStr, m_webUrlString));
}

void WebViewController::handleSendResult(int sendResult)
{
    const QString message = PageShare::qqResultMessage(sendResult);
    // An empty message means there is nothing to tell the user about this result.
    if (!message.isEmpty())
        showInfo(message);
}
