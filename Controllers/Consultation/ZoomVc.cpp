/*
 * Drives an invitation from the first status request to the end of the meeting. Answers arrive in
 * `onRequestFinished`, told apart by tag; a good status answer is stored in `m_zoomMod`, drawn,
 * and passed to `stateListener`, which polls again, closes or joins. The kit then reports through
 * the delegate methods, which run the clock and choose between the advice screen and the exit
 * request. `disMiss` sets `m_closed` once, and late status answers, joins and kit reports check it
 * first.
 */
#include "Controllers/Consultation/ZoomVc.h"

#include "Controllers/Base/ConsultationHooks.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/AudioTool.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Controllers/Consultation/QRVZoomHelper.h"
#include "Controllers/Consultation/Style.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/AttributedLabel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QLabel>

using platform::Services;
namespace S = ConsultationStyle;

namespace {

constexpr int kSide = 20;
constexpr int kHeadSide = 96;
constexpr int kHeadTop = 110;
// 110 + 96 + 54 = 260, the top of the invitation text and, when that text is hidden, of the
// patient line.
constexpr int kTextTop = kHeadTop + kHeadSide + 54;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 44;
constexpr int kButtonBottom = 90;

// The black mask keeps touches from the screen, so each path that shows this HUD needs a way to
// dismiss it; `disMiss` does so for those that close.
void showBlockingHud()
{
    platform::StatusHud& hud = Services::statusHud();
    hud.setBackgroundColor(S::kHudBackground);
    hud.setForegroundColor(Palette::kWhite);
    hud.showLoading(QString(), platform::StatusHud::Mask::Black);
}

} // namespace

ZoomVc::ZoomVc()
{
    Services::notifications().addObserver(k_Notyfication_disMissZoomVc, this, [this](const auto&) { disMiss(); });
}

// The screen can be destroyed without passing through `disMiss`, so the timers and the kit
// connection are released here too.
ZoomVc::~ZoomVc()
{
    platform::cancelTimer(m_pollTimer);
    platform::cancelTimer(m_isCompleteTimer);
    platform::cancelTimer(m_serviceWait);
    disconnect(m_readyConnection);
}

void ZoomVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const int width = AppStyle::kScreenWidth;
    // The bar is hidden here; the status bar's white text keeps a green strip under it.
    auto* strip = new QWidget(this);
    strip->setGeometry(0, 0, width, AppStyle::kStatusBarHeight);
    fillBackground(strip, AppStyle::kGreen);
    plainLabel(this, QStringLiteral("视频问诊邀请"), S::kInvitationTitle, QRect(0, 50, width, 30));
    m_headimgView = imageView(this, QStringLiteral("user_24"),
        QRect((width - kHeadSide) / 2, kHeadTop, kHeadSide, kHeadSide), QStringLiteral("患者头像"));
    m_applyLab = new platform::AttributedLabel(this);
    // The height stays 0 until `showInvitation` has a text to measure.
    m_applyLab->setGeometry(kSide, kTextTop, width - 2 * kSide, 0);
    m_targetLab = plainLabel(this, QString(), S::kPatientLine, QRect(kSide, kTextTop, width - 2 * kSide, 24));
    const int buttonTop = AppStyle::kScreenHeight - kButtonBottom - kButtonHeight;
    // The space left by the buttons is split in three: a width of 375 leaves 95, so the buttons
    // start at 31 and 204 with 33 between them.
    const int gap = width - 2 * kButtonWidth;
    m_cancelBtn = textButton(
        this, QStringLiteral("拒绝"), S::kRejectButton, QRect(gap / 3, buttonTop, kButtonWidth, kButtonHeight));
    m_confirmBtn = textButton(this, QStringLiteral("接受"), S::kAcceptButton,
        QRect(width - gap / 3 - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight));
    connect(m_cancelBtn, &QAbstractButton::clicked, this, [this] { cancelAction(); });
    connect(m_confirmBtn, &QAbstractButton::clicked, this, [this] { confirmAction(); });
    // No record exists yet; the first good status answer enables the button.
    m_confirmBtn->setEnabled(false);
    requestMeetingState();
}

void ZoomVc::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (platform::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
}

void ZoomVc::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Restores the bar for the screen that follows, such as the advice pushed on this same stack.
    if (platform::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ZoomVc::requestMeetingState()
{
    // Drops a poll still waiting, so a direct call doesn't start a second chain beside it.
    platform::cancelTimer(m_pollTimer);
    m_pollTimer = 0;
    // Polling lives as long as the screen: a closed invitation asks nothing more.
    if (m_closed)
        return;
    // True while a status request is under way or the next one is scheduled. The accept answer
    // reads it to know whether polling must be restarted.
    m_polling = true;
    postWithNoHud(kGetMeetingData, quordoctorApi::getZoomServerApi(endpoint::quordoc::meeting::meetingStatus),
        RecordClass::of<ZoomMod>(), valueKeys(AccountTool::token(), "access_token", m_requsetToken, "request_token"));
}

void ZoomVc::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kGetMeetingData)) {
        m_polling = false;
        // An answer that arrives after the close shows no alert and starts no join.
        if (m_closed)
            return;
        // A 200 whose body isn't a `ZoomMod` counts as a failure, just like another status.
        const std::shared_ptr<ZoomMod> record = status == 200 ? record_cast<ZoomMod>(response) : nullptr;
        if (!record) {
            // Before accepting, a failed answer ends the polling. After it, the HUD blocks every touch
            // until the meeting is ready, so the state is asked again, a bounded number of times.
            if (m_accepted) {
                // Counts failures in a row: the first 29 each schedule another try, and the 30th
                // closes the screen. One good answer sets the count back to 0.
                if (++m_statusFailures >= kAcceptedStatusRetries) {
                    Services::statusHud().dismiss();
                    disMiss();
                    return;
                }
                m_polling = true;
                m_pollTimer = platform::after(kPollDelayMs, this, [this] { requestMeetingState(); });
            }
            return;
        }
        m_statusFailures = 0;
        // Each answer replaces the whole record, so the connection type has to be set again. The
        // record must be in place before the two calls below, which read it.
        m_zoomMod = record;
        m_zoomMod->connect_type = ConnectType::Video;
        m_confirmBtn->setEnabled(true);
        showInvitation();
        stateListener();
    } else if (tag == QLatin1String(kThroughVideo)) {
        // A refused accept changes nothing: the buttons stay usable and any polling goes on.
        if (status != 200 || m_closed)
            return;
        m_accepted = true;
        showBlockingHud();
        // The polling may have ended on a failed answer before the accept: it resumes.
        if (!m_polling)
            requestMeetingState();
    } else if (tag == QLatin1String(kRejectVideo) || tag == QLatin1String(kExitVideo)) {
        // The status isn't looked at: the screen closes even if the reject or exit request failed.
        Services::statusHud().dismiss();
        disMiss();
    }
}

// Runs after every good status answer, so it sets sizes and positions afresh from `kTextTop` and
// doesn't build on the previous pass.
void ZoomVc::showInvitation()
{
    platform::AttributedText text;
    text.text = QStringLiteral("%1申请与您视频").arg(m_zoomMod->tenant.name);
    text.font = AppStyle::systemFont(S::kInvitationFont);
    text.color = Palette::kText;
    text.alignment = Qt::AlignHCenter;
    const QString name = m_zoomMod->patient.name;
    // An empty name is ruled out first because `indexOf` finds an empty string at 0. The green run
    // is added only if the patient's name occurs in the sentence, which is built from the tenant's
    // name.
    if (const qsizetype at = name.isEmpty() ? -1 : text.text.indexOf(name); at >= 0)
        text.runs << platform::AttributedText::Run { at, name.size(), AppStyle::kGreen };
    m_applyLab->setAttributedText(text);
    const int width = m_applyLab->width();
    int bottom = kTextTop;
    if (m_zoomMod->tenant_id == kTenantWithoutText) {
        m_applyLab->resize(width, 0);
        m_applyLab->hide();
    } else {
        m_applyLab->resize(width, m_applyLab->heightForWidth(width));
        m_applyLab->show();
        // `bottom()` is the last row inside the rectangle, hence the 1; then comes a gap of 12. A
        // text 40 high starting at 260 puts the patient line at 312.
        bottom = m_applyLab->geometry().bottom() + 1 + 12;
    }
    m_targetLab->setText(
        QStringLiteral("%1  %2  %3岁")
            .arg(m_zoomMod->patient.name, m_zoomMod->patient.sex == 1 ? QStringLiteral("男") : QStringLiteral("女"))
            .arg(m_zoomMod->patient.age));
    m_targetLab->move(m_targetLab->x(), bottom);
}

void ZoomVc::stateListener()
{
    switch (m_zoomMod->state) {
    case MeetingRequestState::Pending:
        // The wait counts as polling, so an accept answered during this second doesn't start a
        // second chain.
        m_polling = true;
        m_pollTimer = platform::after(kPollDelayMs, this, [this] { requestMeetingState(); });
        break;
    case MeetingRequestState::Closed:
        disMiss();
        break;
    // Polling stops here, as no further request is scheduled; from now on the kit's callbacks
    // carry the flow.
    case MeetingRequestState::Ready:
        Services::statusHud().dismiss();
        joinMeeting();
        break;
    case MeetingRequestState::Cancelled:
    case MeetingRequestState::CancelledToo:
        platform::AlertView::show(
            QStringLiteral("温馨提示"), QStringLiteral("\n用户已经取消视频请求！"), QStringLiteral("确定"), {});
        disMiss();
        break;
    default:
        requestMeetingState();
        break;
    }
}

void ZoomVc::cancelAction()
{
    // The sound stops on the press itself and doesn't wait for the server's answer.
    AudioTool::stop();
    rejectVideoRequest();
}

void ZoomVc::rejectVideoRequest()
{
    // The token alone would let anyone who saw the push end the consultation: the session goes too.
    post(kRejectVideo, quordoctorApi::getZoomServerApi(endpoint::quordoc::meeting::reject), nullptr,
        valueKeys(m_requsetToken, "request_token", AccountTool::token(), "access_token"));
}

// Only asks the server. The HUD and `m_accepted` follow with a successful answer, and the join
// waits until polling reports the ready state.
void ZoomVc::confirmAction()
{
    AudioTool::stop();
    postWithNoHud(kThroughVideo, quordoctorApi::getZoomServerApi(endpoint::quordoc::meeting::agree), nullptr,
        valueKeys(AccountTool::token(), "access_token", m_requsetToken, "request_token"));
}

void ZoomVc::joinMeeting()
{
    platform::MeetingKit& kit = Services::get<platform::MeetingKit>();
    if (kit.hasMeetingService()) {
        joinWhenReady();
        return;
    }
    // The kit's service comes up later: the join waits for its announcement, for a bounded time.
    if (m_readyConnection)
        return;
    // Serves one announcement: it disconnects itself and resets the handle, which is also what the
    // check above uses to tell that a wait is running. The announcement and the timeout each
    // cancel the other.
    m_readyConnection = connect(&kit, &platform::MeetingKit::ready, this, [this] {
        disconnect(m_readyConnection);
        m_readyConnection = {};
        platform::cancelTimer(m_serviceWait);
        m_serviceWait = 0;
        joinWhenReady();
    });
    m_serviceWait = platform::after(kServiceWaitMs, this, [this] { giveUpWaitingForService(); });
}

void ZoomVc::joinWhenReady()
{
    // The ready state can be reported twice, for example when the accept answer restarts polling
    // after it ended on ready; `m_joined` keeps the second report from joining again.
    if (m_closed || m_joined)
        return;
    m_joined = true;
    // Settings and delegate go in before the join, so the meeting opens with them and its first
    // reports reach this screen.
    QRVZoomHelper::customSetting();
    platform::MeetingKit& kit = Services::get<platform::MeetingKit>();
    kit.setDelegate(this, this);
    kit.joinMeeting(m_zoomMod->meeting_id, m_zoomMod->tenant.name);
}

void ZoomVc::giveUpWaitingForService()
{
    m_serviceWait = 0;
    disconnect(m_readyConnection);
    m_readyConnection = {};
    Services::statusHud().dismiss();
    // The screen stays open until this request is answered; that answer closes it.
    sendExitVideo();
}

void ZoomVc::sendExitVideo()
{
    // Falls back to the token the screen was given when no status answer has brought a record.
    post(kExitVideo, quordoctorApi::getZoomServerApi(endpoint::quordoc::meeting::end), nullptr,
        valueKeys(m_zoomMod ? m_zoomMod->request_token : m_requsetToken, "request_token", AccountTool::token(),
            "access_token"));
}

void ZoomVc::onMeetingReturn(int result, int)
{
    if (result == platform::MeetingJoinResult::Success && !m_closed)
        QRVZoomHelper::setUpCustomView(this);
}

void ZoomVc::onMeetingStateChange(int state)
{
    if (m_closed)
        return;
    if (state == platform::MeetingStatus::InMeeting) {
        // The timer is bound to this screen, so it doesn't fire once the screen is gone.
        platform::after(3000, this, [] { QRVZoomHelper::resumeMeetingAudio(); });
        m_timeSecond = 0;
        // If the kit reports the meeting state again, the old timer has to go, or the clock would
        // count two per second.
        platform::cancelTimer(m_isCompleteTimer);
        m_isCompleteTimer = platform::every(1000, this, [this] { iscomplete(); });
    } else if (state == platform::MeetingStatus::Idle && m_joined) {
        showBlockingHud();
        platform::cancelTimer(m_isCompleteTimer);
        m_isCompleteTimer = 0;
        // 29 seconds sends the exit request and 30 leads to the advice, the same border as
        // `kHeldSeconds` in `QRVZoomHelper`; the two values must change together.
        if (m_timeSecond > kShortMeetingSeconds)
            platform::after(kAdviceDelayMs, this, [this] { pushAdvice(); });
        else
            sendExitVideo();
    }
}

void ZoomVc::pushAdvice()
{
    // The screen may have closed during the delay before this call.
    if (m_closed)
        return;
    auto* advice = new QRVInstructionsVc;
    advice->setHidesBottomBarWhenPushed(true);
    advice->setZoomModel(m_zoomMod);
    // The advice screen goes to the navigation stack; without one nobody would own it, so it is
    // deleted.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(advice, false);
    else
        delete advice;
}

void ZoomVc::iscomplete()
{
    // Counts before it shows, so the first tick reads 00:00:01. The helper keeps the same number
    // for its end button.
    ++m_timeSecond;
    QRVZoomHelper::updateTimeLabel(m_timeSecond);
}

void ZoomVc::disMiss()
{
    if (m_closed)
        return;
    // Set before the clean-up, so a call that comes back here during the steps below returns at
    // once.
    m_closed = true;
    platform::cancelTimer(m_pollTimer);
    platform::cancelTimer(m_isCompleteTimer);
    platform::cancelTimer(m_serviceWait);
    m_pollTimer = m_isCompleteTimer = m_serviceWait = 0;
    disconnect(m_readyConnection);
    Services::statusHud().dismiss();
    AudioTool::stop();
    // Dismisses the presented navigation stack as a whole, together with anything pushed on top of
    // this screen.
    if (platform::NavigationController* nav = navigationController())
        nav->dismissViewController(true);
}
