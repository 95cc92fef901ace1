/*
 * Draws the app's controls over the meeting kit's view and keeps the little state they need.
 * `customSetting` has to run before the join and `setUpCustomView` after it, when the kit has a
 * view to draw on. From then on `updateTimeLabel` feeds the clock each second, and the end button
 * reads the stored token and seconds to report how the consultation ended.
 */
#include "Controllers/Consultation/QRVZoomHelper.h"

#include "Controllers/Consultation/Style.h"
#include "Controllers/Consultation/ZoomVc.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/kits/MeetingKit.h"
#include "Platform/ui/Button.h"
#include "Session/AccountTool.h"

#include <QLabel>

using platform::Services;
namespace S = ConsultationStyle;

namespace {
constexpr int kBarHeight = 64;
} // namespace

QString QRVZoomHelper::clockText(qint64 seconds)
{
    // The precision sets a minimum of two digits: 3725 gives 01:02:05 and 360000 gives 100:00:00.
    return QString::asprintf("%.2lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
        static_cast<long long>((seconds % 3600) / 60), static_cast<long long>(seconds % 60));
}

QWidget* QRVZoomHelper::viewWithTag(QWidget* view, int tag)
{
    if (!view)
        return nullptr;
    // The search covers all levels below the view. A widget without the property reads as 0, so 0
    // can't serve as a tag.
    for (QWidget* w : view->findChildren<QWidget*>())
        if (w->property("tag").toInt() == tag)
            return w;
    return nullptr;
}

void QRVZoomHelper::customSetting()
{
    platform::MeetingKit& kit = Services::get<platform::MeetingKit>();
    // The current settings are read, changed and written back, so those not named here keep their
    // values. With both of the kit's bars hidden, the overlay has to supply the end button.
    platform::MeetingSettings s = kit.settings();
    s.topBarHidden = true;
    s.bottomBarHidden = true;
    s.audioMutedOnJoin = false;
    s.videoMutedOnJoin = false;
    s.drivingMode = false;
    s.dialInEnabled = true;
    s.callOutEnabled = true;
    kit.setSettings(s);
}

void QRVZoomHelper::setUpCustomView(ZoomVc* screen)
{
    platform::MeetingKit& kit = Services::get<platform::MeetingKit>();
    QWidget* view = kit.hasMeetingService() ? kit.meetingView() : nullptr;
    // Checked before anything is stored, so a failed set-up leaves the token and seconds as they
    // were.
    if (!view || !screen || !screen->zoomMod())
        return;
    s_requestToken = screen->zoomMod()->request_token;
    // A new meeting starts from zero, or an early press on the end button would be judged by the
    // previous meeting's time.
    s_seconds = 0;
    const int width = AppStyle::kScreenWidth;

    auto* bar = new QWidget(view);
    bar->setObjectName(QStringLiteral("meetingBar"));
    bar->setGeometry(0, 0, width, kBarHeight);
    fillBackground(bar, S::kOverlayBar);
    auto* name = plainLabel(bar, screen->zoomMod()->patient.name, S::kOverlayName);
    name->adjustSize();
    const int nameHeight = name->sizeHint().height();
    // Centred in the 44 below a 20 high strip, which together make the bar's 64: a name 24 high
    // sits at y = 30.
    name->setGeometry((width - name->width()) / 2, (44 - nameHeight) / 2 + 20, name->width(), nameHeight);
    auto* end = textButton(bar, QStringLiteral("结束"), S::kOverlayEnd, QRect(width - 50, 27, 40, 30));
    QObject::connect(end, &QAbstractButton::clicked, end, [] { btnClick(); });

    auto* clock = plainLabel(view, QStringLiteral("00:00:00"), S::kOverlayClock);
    // Measured once on the eight-character text, with 5 to spare, so the clock doesn't shift as
    // its digits change.
    const QSize text = QFontMetrics(clock->font()).size(Qt::TextSingleLine, clock->text());
    clock->setGeometry((width - (text.width() + 5)) / 2, kBarHeight + 10, text.width() + 5, text.height());
    clock->setAlignment(Qt::AlignCenter);
    clock->setProperty("tag", kClockTag);
    // Children added to a view that is already visible stay hidden until shown; raising puts them
    // above the kit's own widgets.
    bar->show();
    clock->show();
    bar->raise();
    clock->raise();
}

void QRVZoomHelper::updateTimeLabel(qint64 seconds)
{
    // A missing view or label yields null and is skipped.
    if (auto* clock
        = qobject_cast<QLabel*>(viewWithTag(Services::get<platform::MeetingKit>().meetingView(), kClockTag)))
        clock->setText(clockText(seconds));
    // Stored even when no label was found, because `btnClick` decides by this value.
    s_seconds = seconds;
}

void QRVZoomHelper::resumeMeetingAudio()
{
    platform::MeetingKit& kit = Services::get<platform::MeetingKit>();
    if (kit.hasMeetingService())
        kit.pauseMeetingAudio(false);
}

// Reports the end to the server: 29 seconds sends 18, 30 sends 8. The answer is ignored; what the
// screen does next is decided in `ZoomVc` when the kit reports the meeting idle.
void QRVZoomHelper::btnClick()
{
    // Below 30 s the consultation is refunded; from 30 s it counts as held, as the advice does.
    const int status = s_seconds < kHeldSeconds ? kRefundComplete : kConsultationComplete;
    BaseRequest::shared().execute(quordoctorApi::getZoomServerApi(endpoint::request::end),
        BaseViewController::valueKeys(
            AccountTool::token(), "access_token", status, "status", s_requestToken, "request_token"),
        nullptr, [](const BaseInfoPtr&, int, const auto&, const auto&, const auto&) {});
}
