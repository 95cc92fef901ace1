/*
 * Asks the user to confirm a web log-in and sends the scanned code together with the session's
 * token. setQr_code has to be called before the log-in button is pressed, because LoginBtnClick
 * reads the code at that moment. Success and cancelling both end at the root of the navigation
 * stack, success after a delay.
 */
#include "Controllers/Login/QrCodeLoginVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

QrCodeLoginVC::QrCodeLoginVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void QrCodeLoginVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    hideTabbar();
    backBtn();
    setCustomLabP(QStringLiteral("二维码登陆"));
    fillBackground(this, AppStyle::kBackground);

    const qreal W = platform::MainScreen::main().width();
    // The picture is a centred square of a third of the width. At 375 wide it is 125 on each side
    // and ends at 249, the caption runs from 269 to 299 and the log-in button starts at 359.
    const QRectF image(W / 3, 124, W / 3, W / 3);
    imageView(this, QStringLiteral("apple-imac.png"), image.toRect(), QStringLiteral("电脑"));
    const QRectF caption(10, image.bottom() + 20, W - 20, 30);
    plainLabel(this, QStringLiteral("网页版ziz登录确认"), LoginStyle::kQrLoginCaption, caption.toRect());

    platform::Button* login = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("登录"));
    login->setParent(this);
    login->move(login->x(), int(caption.bottom() + 60));
    connect(login, &QAbstractButton::clicked, this, [this] { LoginBtnClick(); });

    platform::Button* cancel = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QStringLiteral("取消登录"));
    cancel->setParent(this);
    cancel->move(cancel->x(), login->geometry().bottom() + 1 + 10);
    cancel->setTitleColor(Palette::kRed);
    LayerBorder::apply(cancel, 0.5, Global::kLightGray, 3);
    connect(cancel, &QAbstractButton::clicked, this, [this] { CancelBtnClick(); });
}

void QrCodeLoginVC::LoginBtnClick()
{
    // The answer arrives after this method has returned, so the callback holds this wrapper and
    // checks what it yields before touching the screen.
    const platform::Retained<QrCodeLoginVC> screen(this);
    BaseRequest::shared().execute(quordoctorApi::getZoomServerApi(endpoint::qrLogin),
        valueKeys(AccountTool::token(), "access_token", m_qr_code, "qr_code"), nullptr,
        [screen](const BaseInfoPtr& result, int status, const std::optional<QString>&,
            const std::optional<QJsonObject>&, const std::optional<RecordList>&) {
            QrCodeLoginVC* self = screen.get();
            if (!self)
                return;
            // An error in the result is looked at before the status, so it shows the failure text
            // whatever the status is.
            if (result && result->error) {
                platform::Services::statusHud().showInfo(QStringLiteral("登录失败"));
                return;
            }
            // The service's refusal carries no text of its own for this screen.
            if (status != 200)
                return;
            platform::Services::statusHud().showInfo(QStringLiteral("登录成功"));
            // The user stays here for 1.5 seconds to read the message. The navigation controller
            // is looked up only then, since the screen may have left the stack in the meantime.
            platform::after(kLeaveDelayMs, self, [self] {
                if (auto* nav = self->navigationController())
                    nav->popToRootViewController(true);
            });
        });
}

void QrCodeLoginVC::CancelBtnClick()
{
    // Sends nothing to the service: cancelling just leaves the screen.
    if (auto* nav = navigationController())
        nav->popToRootViewController(true);
}
