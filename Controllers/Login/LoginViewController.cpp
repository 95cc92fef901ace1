/*
 * Lays out the role choice and opens the next screen from it. Each role button carries its role as
 * a "tag" property, which btnClick passes on as the log-in screen's senderEnter; the third button
 * opens a web page instead. Sizes and positions derive from the main screen's width and height
 * once, in viewDidLoad.
 */
#include "Controllers/Login/LoginViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Login/LoginTextViewController.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <cmath>

LoginViewController::LoginViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

bool LoginViewController::enablePanBack(BaseNaviViewController*)
{
    // Refuses the pan-back gesture whenever the navigation controller asks.
    return false;
}

void LoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    fillBackground(this, Palette::kWhite);
    hideTabbar();
    hideBackBtn();
    setCustomLabP(QStringLiteral("ziz"));

    const qreal W = platform::MainScreen::main().width();
    const qreal H = platform::MainScreen::main().height();

    // The pictures drawn for the taller phones are shown at half their size, as pictures of twice
    // the density.
    QString logoName = QStringLiteral("logo.png");
    QString textName = QStringLiteral("text.png");
    QSizeF logoSize(72, 72);
    QSizeF textSize(220, 40);
    // Three picture sets by height: 480 and below keeps the defaults with their fixed sizes, 481
    // to 568 takes the "2" pictures, anything taller the "3" pictures.
    if (H > 480) {
        logoName = H > 568 ? QStringLiteral("logo3.png") : QStringLiteral("logo2.png");
        textName = H > 568 ? QStringLiteral("text3.png") : QStringLiteral("text2.png");
        logoSize = platform::imageNamed(logoName).deviceIndependentSize() / 2;
        textSize = platform::imageNamed(textName).deviceIndependentSize() / 2;
    }
    // Centres by halving the spare width. At 320 x 480 the logo starts at (320 - 72) / 2 = 124 and
    // ends at 216 down, and the text picture starts at x 50, y 246.
    const QRectF logo((W - logoSize.width()) / 2, 144, logoSize.width(), logoSize.height());
    imageView(this, logoName, logo.toRect(), QStringLiteral("ziz"));
    const QRectF text((W - textSize.width()) / 2, logo.bottom() + 30, textSize.width(), textSize.height());
    imageView(this, textName, text.toRect());

    // Placed from the bottom edge. At a height of 480 the role buttons start at 322 and 376, which
    // leaves 10 between them at 44 high, and the help button starts at 440.
    const struct {
        const char* title;
        int tag;
        qreal top;
    } roles[] = { { "我是医生", kDoctorTag, H - 158 }, { "我是管理员", kManagerTag, H - 158 + 54 } };
    for (const auto& role : roles) {
        platform::Button* button = textButton(
            this, QString::fromUtf8(role.title), LoginStyle::kRoleButton, QRectF(10, role.top, W - 20, 44).toRect());
        // btnClick reads the role back under this same property name; a button without it would
        // read as 0 and open the manager's log-in.
        button->setProperty("tag", role.tag);
        connect(button, &QAbstractButton::clicked, this, [this, button] { btnClick(button); });
    }

    platform::Button* how = textButton(this, QStringLiteral("我是用户（不是医生），如何使用ziz"),
        LoginStyle::kGreenTextButton, QRectF(10, H - 40, W - 20, 20).toRect());
    connect(how, &QAbstractButton::clicked, this, [this] { textBtnClick(); });
}

void LoginViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hideTabbar();
}

void LoginViewController::btnClick(QAbstractButton* button)
{
    auto* login = new LoginTextViewController;
    // Set before the push, since the log-in screen builds its title from it. The screen has no
    // parent, so it must be released here when there is no navigation controller to take it.
    login->setSenderEnter(button->property("tag").toLongLong());
    if (auto* nav = navigationController())
        nav->pushViewController(login, true);
    else
        login->deleteLater();
}

void LoginViewController::textBtnClick()
{
    auto* web = new WebViewController;
    web->setWebTitle(QStringLiteral("ziz"));
    web->setWebUrlString(quordoctorApi::getServerApi(endpoint::help::attentionUser));
    if (auto* nav = navigationController())
        nav->pushViewController(web, true);
    else
        web->deleteLater();
}
