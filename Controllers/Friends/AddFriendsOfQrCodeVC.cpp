/*
 * Runs a full-window overlay that shows the user's own code and scans another user's code with the
 * camera. Control starts at showInWindow, which builds the views and then starts the line timer
 * and the scanner. A reading stops the scanner, and a friend link goes to the service, whose reply
 * comes back in answered. A wrong code, a missing reply or a refusal leads to a new scan, while
 * success closes the overlay and calls pushVcBlock. The m_open flag ties these asynchronous steps
 * together: removeViewTap clears it, and late readings, restarts and replies then do nothing.
 */
#include "Controllers/Friends/AddFriendsOfQrCodeVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Friends/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/kits/Camera.h"
#include "Platform/kits/QrScanner.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/CameraPreview.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AccountTool.h"

#include <QMouseEvent>

// QWidget ignores a mouse press by default, and an ignored press travels on to the parent widget.
// Accepting it here ends that journey at the card, also for presses its child labels pass up.
void QRVQCodeView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void QRVQCodeView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

AddFriendsOfQrCodeVC::AddFriendsOfQrCodeVC(QWidget* parent)
    : QWidget(parent)
{
}

AddFriendsOfQrCodeVC::~AddFriendsOfQrCodeVC()
{
    // The timer callbacks capture this, so neither may fire once the object is gone.
    platform::cancelTimer(m_lineTimer);
    platform::cancelTimer(m_rescanTimer);
}

QString AddFriendsOfQrCodeVC::ownCodeAddress(qint64 ownId)
{
    return quordoctorApi::getServerApi(endpoint::inviteqrcodePrefix) + QString::number(ownId);
}

QString AddFriendsOfQrCodeVC::friendLinkPrefix()
{
    return QStringLiteral("%1/f/").arg(quordoctorApi::getServerApi(QString()));
}

void AddFriendsOfQrCodeVC::showInWindow(QWidget* window)
{
    setParent(window);
    // The size is set before viewDidLoad because the backdrop copies rect(). setParent hides a
    // widget, so show is needed afterwards, and raise puts the overlay above the window's other
    // children.
    setGeometry(QRect(QPoint(0, 0), platform::MainScreen::main().bounds()));
    viewDidLoad();
    show();
    raise();
}

void AddFriendsOfQrCodeVC::viewDidLoad()
{
    // The id must be known before initFristView, which builds the picture address from it; without
    // an account record it stays 0.
    if (AccountTool::isDoctor()) {
        if (const auto own = AccountTool::doctorInfo())
            m_ownId = own->id;
    } else if (const auto own = AccountTool::managerInfo()) {
        m_ownId = own->id;
    }
    // Set before beginScan, since readings are dropped while m_open is false.
    m_open = true;
    initFristView();
    m_isUp = true;
    m_lineTimer = platform::every(kLineStepMs, this, [this] { moveLine(); });
    beginScan();
}

void AddFriendsOfQrCodeVC::initFristView()
{
    const platform::MainScreen& screen = platform::MainScreen::main();
    const int W = screen.width();
    const int H = screen.height();
    m_fristView = new QWidget(this);
    m_fristView->setObjectName(QStringLiteral("qrBackdrop"));
    m_fristView->setGeometry(rect());
    fillBackground(m_fristView, FriendsStyle::kCover);
    platform::onTap(m_fristView, this, [this] { removeViewTap(); });

    QRectF cardFrame(35, 89, W - 70, H - 148);
    // A 3.5-inch screen keeps the card's height and narrows it to the 4-inch screen's proportions.
    if (H == 480) {
        // On a 320 x 480 screen 332 * 320 / 568 is about 187, so the card starts near x 66 instead
        // of being 250 wide at x 35.
        const qreal width = (H - 148) * 320.0 / 568.0;
        cardFrame = QRectF((W - width) / 2, 89, width, H - 148);
    }
    // Created after the backdrop, the card is stacked above it and covers its tap area.
    m_card = new QRVQCodeView(this);
    m_card->setObjectName(QStringLiteral("qrCard"));
    m_card->setGeometry(cardFrame.toRect());
    fillBackground(m_card, Palette::kWhite);
    const qreal cw = cardFrame.width();

    m_qrCodeView = new platform::CameraPreview(m_card);
    m_qrCodeView->setGeometry(QRectF(10, 10, cw - 20, cw - 20).toRect());
    fillBackground(m_qrCodeView, Palette::kBlack);

    const qreal side = cw / 3 + 25;
    // QRect::bottom() is top + height - 1, so the + 1 gives the true edge. With a card 250 wide
    // the camera square is 230, bottom() is 239 and the code starts at 255.
    const qreal codeTop = m_qrCodeView->geometry().bottom() + 1 + 15;
    m_ownCode = new QLabel(m_card);
    m_ownCode->setGeometry(QRectF((cw - side) / 2, codeTop, side, side).toRect());
    m_ownCode->setScaledContents(true);
    m_ownCode->setAccessibleName(QStringLiteral("我的二维码"));
    RemoteImage::setImage(m_ownCode, ownCodeAddress(m_ownId), QStringLiteral("two-dimensionalcode130"));
    plainLabel(m_card, QString::fromUtf8(kHintText), FriendsStyle::kQrHint,
        QRectF(0, m_ownCode->geometry().bottom() + 1 + 15, cw, 20).toRect());

    m_lineImageView = imageView(m_qrCodeView, QStringLiteral("line.jpg"), QRect(0, 0, m_qrCodeView->width(), 5));
}

void AddFriendsOfQrCodeVC::moveLine()
{
    // Down to the square's bottom edge, up to its top, 3 points a step, turning at each end.
    const int top = m_lineImageView->y();
    const int bottom = m_qrCodeView->height();
    // While m_isUp is true, y grows and the line travels down. With a height of 230 it steps from
    // 225 to 228; there 230 < 231 turns it, and the same tick moves it back to 225.
    if (m_isUp && bottom < top + kLineStep)
        m_isUp = false;
    else if (!m_isUp && top - kLineStep < 0)
        m_isUp = true;
    m_lineImageView->move(0, m_isUp ? top + kLineStep : top - kLineStep);
}

void AddFriendsOfQrCodeVC::beginScan()
{
    std::unique_ptr<platform::CameraFrameSource> device
        = platform::Services::get<platform::Camera>().defaultVideoInput();
    // Without a camera m_session stays null, which is why the other methods test it. The overlay
    // stays open, still showing the user's own code.
    if (!device) {
        platform::AlertView::show(
            QStringLiteral("未检测到相机"), QStringLiteral("请检查相机设备是否正常"), QStringLiteral("确定"), {});
        return;
    }
    m_session = new platform::QrScanner(std::move(device), this);
    const QSize square = m_qrCodeView->size();
    m_session->setRectOfInterest(QRectF(QPointF(0, 0), square), square);
    connect(m_session, &platform::QrScanner::frameArrived, m_qrCodeView, &platform::CameraPreview::setFrame);
    connect(m_session, &platform::QrScanner::codesRead, this,
        [this](const QStringList& texts) { didOutputMetadataObjects(texts); });
    m_session->start();
}

void AddFriendsOfQrCodeVC::restartLater(qint64 delayMs)
{
    // Cancelling first keeps at most one restart pending.
    platform::cancelTimer(m_rescanTimer);
    m_rescanTimer = platform::after(delayMs, this, [this] {
        m_rescanTimer = 0;
        // The overlay may have been closed during the delay; starting then would turn the camera
        // on behind a hidden view.
        if (m_session && m_open)
            m_session->start();
    });
}

void AddFriendsOfQrCodeVC::didOutputMetadataObjects(const QStringList& texts)
{
    if (texts.isEmpty() || !m_session || !m_open)
        return;
    // Stopped before the text is judged, so that following frames don't send the same code again
    // while the request runs.
    m_session->stop();
    const QString text = texts.first();
    if (!text.startsWith(friendLinkPrefix())) {
        platform::Services::statusHud().showInfo(QString::fromUtf8(kWrongCodeText));
        restartLater(kRescanDelayMs);
        return;
    }
    // The reply may arrive after the overlay is destroyed; QPointer turns null then, and the reply
    // is dropped.
    const QPointer<AddFriendsOfQrCodeVC> self(this);
    BaseRequest::shared().execute(quordoctorApi::getServerApi(endpoint::friend_::qrcodeAdd),
        RequestParams()
            .add(QStringLiteral("access_token"), AccountTool::token())
            .add(QStringLiteral("href"), QVariant(text)),
        nullptr,
        [self](const BaseInfoPtr&, int status, const std::optional<QString>& msg,
            const std::optional<QJsonObject>& answer, const std::optional<RecordList>&) {
            if (self)
                self->answered(status, msg, answer);
        });
}

void AddFriendsOfQrCodeVC::answered(
    int status, const std::optional<QString>& msg, const std::optional<QJsonObject>& answer)
{
    if (!m_open)
        return;
    // With no answer object the scan resumes at once, whereas a refusal below waits
    // kRescanDelayMs.
    if (!answer) {
        platform::Services::statusHud().showInfo(QString::fromUtf8(kFailedText));
        if (m_session)
            m_session->start();
        return;
    }
    // A 200 without a found user is a refusal like any other.
    if (status == 200 && answer->value(QStringLiteral("data")).isObject()) {
        // Closing comes first, so the block runs with the camera and both timers already stopped.
        removeViewTap();
        if (pushVcBlock)
            pushVcBlock(*answer);
        return;
    }
    platform::Services::statusHud().showInfo(msg && !msg->isEmpty() ? *msg : QString::fromUtf8(kFailedText));
    restartLater(kRescanDelayMs);
}

void AddFriendsOfQrCodeVC::removeViewTap()
{
    m_open = false;
    if (m_session)
        m_session->stop();
    platform::cancelTimer(m_lineTimer);
    m_lineTimer = 0;
    platform::cancelTimer(m_rescanTimer);
    m_rescanTimer = 0;
    hide();
    // Detached, the overlay is no longer destroyed together with the window, so its lifetime is up
    // to whoever holds it.
    setParent(nullptr);
}
