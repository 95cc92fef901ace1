/*
 * Builds the settings table and carries out the log-out. viewDidLoad asks for the account's role
 * once and fills m_array with the titles by section and m_stateArray with the details of the first
 * section; the cells and the taps then find their row by section and row number. The log-out runs
 * from quitLoginClick through the alert's answer to a server request, and logOut clears the local
 * session when that request finishes.
 */
#include "Controllers/Profile/KDWHelpToSetUpVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Help/KDWHelpCenterVc.h"
#include "Controllers/Login/ModifyPwdVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Config.h"
#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"
#include "Session/AppRoots.h"

namespace help_to_set_up_detail {
constexpr auto kCellIdentifier = "ClinicPreCell";
} // namespace help_to_set_up_detail

KDWHelpToSetUpVC::KDWHelpToSetUpVC(QWidget* parent)
    : BaseViewController(parent)
{
}

QString KDWHelpToSetUpVC::versionText(const QString& shortVersion, quint64 buildNumber)
{
    // The three texts are put in by one arg call, so a percent sign inside the version is not
    // taken for a placeholder. Version "2.1" with build 255, hexadecimal FF, gives "V2.1.ZSFF".
    return QStringLiteral("V%1.%2%3")
        .arg(shortVersion, QStringLiteral("ZS"), QString::number(buildNumber, 16).toUpper());
}

QString KDWHelpToSetUpVC::groupNumber(bool isDoctor)
{
    return platform::Services::config().value(
        isDoctor ? QStringLiteral("qq/doctor_group") : QStringLiteral("qq/manager_group"));
}

void KDWHelpToSetUpVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    hideTabbar();
    setCustomLabP(QStringLiteral("设置与帮助"));
    backBtn();
    // One reading of the role serves the agreement's title, its address and the group number, so
    // the three agree with each other.
    const bool isDoctor = AccountTool::isDoctor();
    m_agreement = isDoctor ? QStringLiteral("医师协议") : QStringLiteral("云诊所协议");
    m_urlStr
        = quordoctorApi::getServerApi(isDoctor ? endpoint::help::doctorStatement : endpoint::help::clinicStatement);
    // The row positions are fixed in two other places, the informative test in
    // cellForRowAtIndexPath and the branches of didSelectRowAtIndexPath. Moving or inserting a
    // title means changing both.
    m_array = { { QStringLiteral("帮助中心"), m_agreement, QStringLiteral("当前版本"), QStringLiteral("交流群") },
        { QStringLiteral("修改密码"), QStringLiteral("退出登录") } };
    // Runs parallel to the first section of m_array: rows 0 and 1 have no detail, row 2 is the
    // version and row 3 the group. The second section has no entries here.
    m_stateArray = { QString(), QString(),
        versionText(QString::fromLatin1(QUORDOCTOR_VERSION), quint64(QUORDOCTOR_BUILD_NUMBER)), groupNumber(isDoctor) };
    const QSize screen = platform::MainScreen::main().bounds();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    // Registered before the data source is set, so the factory for the identifier is known by the
    // time cellForRowAtIndexPath dequeues a cell.
    m_tableView->registerCell(QString::fromLatin1(help_to_set_up_detail::kCellIdentifier), [] {
        return new ClinicPreViewTableViewCell(
            platform::TableViewCell::Style::Default, QString::fromLatin1(help_to_set_up_detail::kCellIdentifier));
    });
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
}

int KDWHelpToSetUpVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_array.size());
}

int KDWHelpToSetUpVC::numberOfRowsInSection(platform::TableView*, int section)
{
    return section >= 0 && section < m_array.size() ? int(m_array[section].size()) : 0;
}

platform::TableViewCell* KDWHelpToSetUpVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    namespace d = help_to_set_up_detail;
    // A dequeued cell may have served another row, so title, colour, detail, visibility and
    // accessory are set again on each call, in both branches.
    auto* cell = tableView->dequeue<ClinicPreViewTableViewCell>(QString::fromLatin1(d::kCellIdentifier), indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // value() returns an empty list or string for a place out of range, where operator[] would not
    // check.
    cell->titleL()->setText(m_array.value(indexPath.section).value(indexPath.row));
    QLabel* detail = cell->stateLab();
    // The version and the group number only inform: they show a detail and no arrow, while the
    // other rows show an arrow and no detail.
    const bool informative = indexPath.section == 0 && (indexPath.row == 2 || indexPath.row == 3);
    if (indexPath.section == 0) {
        setTextColor(cell->titleL(), Palette::kDark);
        detail->setText(m_stateArray.value(indexPath.row));
    } else {
        setTextColor(cell->titleL(), Palette::kRed);
        detail->setText({});
    }
    // The other rows need no geometry or colour for the detail, since it is hidden there. On a
    // screen 375 wide the label is 375 - 125 = 250 wide, from 95 to 345, which leaves 30 free on
    // the right.
    if (informative) {
        const int w = platform::MainScreen::main().width();
        detail->setGeometry(95, 0, w - 125, 44);
        setTextColor(detail, Palette::kLightGrey);
    }
    detail->setVisible(informative);
    cell->setAccessoryType(informative ? platform::TableViewCell::AccessoryType::None
                                       : platform::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

int KDWHelpToSetUpVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return 44;
}

int KDWHelpToSetUpVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int KDWHelpToSetUpVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

// Rows 2 and 3 of the first section match no branch, so a tap on them does nothing.
void KDWHelpToSetUpVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    platform::NavigationController* nav = navigationController();
    if (indexPath.section == 0 && indexPath.row == 0) {
        if (nav)
            nav->pushViewController(new KDWHelpCenterVc, true);
    } else if (indexPath.section == 0 && indexPath.row == 1) {
        // Tested before the web screen is created: without a navigation controller nothing would
        // take ownership of it.
        if (!nav)
            return;
        auto* web = new WebViewController;
        web->setWebTitle(m_agreement);
        web->setWebUrlString(m_urlStr);
        nav->pushViewController(web, true);
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        if (nav)
            nav->pushViewController(new ModifyPwdVC, true);
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        quitLoginClick();
    }
}

void KDWHelpToSetUpVC::quitLoginClick()
{
    auto* alert = new platform::AlertView(
        QString(), QString::fromUtf8(kLogOutQuestion), this, QStringLiteral("取消"), { QStringLiteral("确定") });
    // The tag lets clickedButtonAtIndex recognise this alert, as the delegate method receives the
    // alert as an argument.
    alert->setTag(kLogOutAlertTag);
    alert->show();
}

void KDWHelpToSetUpVC::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex)
{
    // Button 1 is "确定", the button that confirms; any other index leaves the session as it is.
    if (alertView->tag() != kLogOutAlertTag || buttonIndex != 1)
        return;
    // The token is read now, while it is still stored. The handler captures nothing and logOut is
    // static, so the answer can arrive after this screen has gone.
    BaseRequest::shared().execute(endpoint::user::logout, { { "access_token", AccountTool::token() } }, nullptr,
        [](const auto&, int, const auto&, const auto&, const auto&) { logOut(); });
}

void KDWHelpToSetUpVC::logOut()
{
    using platform::Services;
    AccountTool::LogoffHX();
    // Without current roots no log-in screen is set, but the stored session below is still
    // removed.
    if (AppRoots* roots = AppRoots::current()) {
        // The role has to be asked here, before personType is removed below, to choose the right
        // log-in screen.
        if (AccountTool::isDoctor())
            roots->setLoginRootView();
        else
            roots->setMangerLoginRootView();
    }
    platform::UserDefaults& defaults = Services::defaults();
    for (const char* key : { SessionKeys::isTY, SessionKeys::userToken, SessionKeys::personType })
        defaults.removeObjectForKey(key);
    defaults.synchronize();
    // The password lives in the keychain, apart from the defaults, so the loop above does not
    // reach it.
    Services::keychain().remove(QString::fromLatin1(SessionKeys::psw));
    // No identity outlives the log-out: the next account must not inherit this one's records.
    AccountTool::removeStoredIdentity();
}
