#include "Controllers/Login/ErWeiMaVC.h"

#include "Controllers/Login/QrCodeLoginVC.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/kits/Camera.h"
#include "Platform/kits/QrScanner.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/CameraPreview.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QUrl>

namespace {

// Whether the scanned address lies on the host: same scheme, host and port, and no user part. A
// prefix test of the texts would let "http://127.0.0.1:8600.evil.example/" or
// "http://127.0.0.1:8600@evil.example/" pass for the API host and open another site in the app.
bool isOnHost(const QUrl& scanned, const QString& hostSetting)
{
    const QUrl host(hostSetting);
    if (!scanned.isValid() || !host.isValid() || scanned.host().isEmpty())
        return false;
    const auto defaultPort = [](const QUrl& u) { return u.scheme() == QLatin1String("https") ? 443 : 80; };
    return scanned.scheme() == host.scheme() && scanned.host() == host.host()
        && scanned.port(defaultPort(scanned)) == host.port(defaultPort(host)) && scanned.userInfo().isEmpty();
}

} // namespace

ErWeiMaVC::ErWeiMaVC(QWidget* parent)
    : BaseViewController(parent)
{
}

ErWeiMaVC::~ErWeiMaVC()
{
    platform::cancelTimer(m_lineTimer);
}

QRectF ErWeiMaVC::rectOfInterest()
{
    const qreal W = platform::MainScreen::main().width();
    return QRectF((W - kSquareSide) / 2, kSquareTop, kSquareSide, kSquareSide);
}

void ErWeiMaVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    hideTabbar();
    backBtn();
    setCustomLabP(QString::fromUtf8(kTitle));
    fillBackground(this, LoginStyle::kScannerBackground);

    const qreal W = platform::MainScreen::main().width();
    plainLabel(this, QStringLiteral("将二维码放入框内，即可自动扫描"), LoginStyle::kScanHint,
        QRectF(20, 354, W - 40, 50).toRect());
    imageView(this, QStringLiteral("pick_bg.jpg"), QRectF((W - 210) / 2, 124, 210, 210).toRect());
    m_line = imageView(this, QStringLiteral("line.jpg"), QRectF((W - 195) / 2, kLineTop, 195, 5).toRect());
    setupCamera();
}

void ErWeiMaVC::setupCamera()
{
    std::unique_ptr<platform::CameraFrameSource> device
        = platform::Services::get<platform::Camera>().defaultVideoInput();
    if (!device) {
        noCamera();
        return;
    }
    m_preview = new platform::CameraPreview(this);
    m_preview->setGeometry(rect());
    m_preview->lower();
    m_session = new platform::QrScanner(std::move(device), this);
    m_session->setRectOfInterest(rectOfInterest(), platform::MainScreen::main().bounds());
    connect(m_session, &platform::QrScanner::frameArrived, m_preview, &platform::CameraPreview::setFrame);
    connect(m_session, &platform::QrScanner::codesRead, this,
        [this](const QStringList& texts) { didOutputMetadataObjects(texts); });
    // A camera that is there but cannot be opened is as good as none.
    connect(m_session, &platform::QrScanner::failed, this, [this] { noCamera(); });
    m_session->start();
}

void ErWeiMaVC::noCamera()
{
    if (m_noCameraShown)
        return;
    m_noCameraShown = true;
    QPointer<ErWeiMaVC> self(this);
    platform::AlertView::show(QStringLiteral("未检测到相机"), QStringLiteral("请检查相机设备是否正常"),
        QStringLiteral("确定"), {}, [self](int) {
            if (!self)
                return;
            if (auto* nav = self->navigationController(); nav && nav->topViewController() == self)
                nav->popViewController(true);
        });
}

void ErWeiMaVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_session)
        m_session->start();
    // The line moves while the scanner is on screen.
    if (!m_lineTimer)
        m_lineTimer = platform::every(kLineStepMs, this, [this] { moveLine(); });
}

void ErWeiMaVC::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    if (m_session)
        m_session->stop();
    platform::cancelTimer(m_lineTimer);
    m_lineTimer = 0;
}

void ErWeiMaVC::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_preview)
        m_preview->setGeometry(rect());
}

void ErWeiMaVC::moveLine()
{
    const int top = m_line->y();
    if (m_isUp) {
        if (top + kLineStep >= kLineBottom) {
            m_isUp = false;
            return;
        }
        m_line->move(m_line->x(), top + kLineStep);
    } else {
        if (top - kLineStep <= kLineTop) {
            m_isUp = true;
            return;
        }
        m_line->move(m_line->x(), top - kLineStep);
    }
}

void ErWeiMaVC::didOutputMetadataObjects(const QStringList& texts)
{
    if (texts.isEmpty() || !m_session)
        return;
    m_session->stop();
    const QString text = texts.first();
    const QUrl scanned(text, QUrl::StrictMode);
    platform::NavigationController* nav = navigationController();
    if (isOnHost(scanned, quordoctorApi::apiHost())) {
        auto* web = new WebViewController;
        web->setWebTitle(QString::fromUtf8(kTitle));
        web->setWebUrlString(text);
        if (nav)
            nav->pushViewController(web, true);
        else
            web->deleteLater();
        return;
    }
    if (isOnHost(scanned, quordoctorApi::secondHost())) {
        auto* confirm = new QrCodeLoginVC;
        confirm->setQr_code(text.mid(text.lastIndexOf(u'/') + 1));
        if (nav)
            nav->pushViewController(confirm, true);
        else
            confirm->deleteLater();
        return;
    }
    showMbHudWithInfo(kWrongFormatText);
    platform::after(kRescanDelayMs, this, [this] {
        if (m_session)
            m_session->start();
    });
}
