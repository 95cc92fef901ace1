/*
 * Shows the wallet balance above two rows that lead to its details and to a withdrawal.
 * refreshData asks for the user's record under a tag that names the role; onRequestFinished uses
 * the tag to read the balance from the matching record type into m_balance, then reloads the
 * table. The balance row is drawn from m_balance, which is also handed to the screen a tap opens.
 * viewDidLoad registers for kMentionSuccess, and each such notification requests the record again.
 */
#include "Controllers/Wallet/MyWalletViewController.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/OutMoneyViewController.h"
#include "Controllers/Wallet/Style.h"
#include "Controllers/Wallet/WalletDetailViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

MyWalletViewController::MyWalletViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

MyWalletViewController::~MyWalletViewController()
{
    // The observer's lambda captures this, so it must not outlive the controller.
    platform::Services::notifications().removeObserver(m_observer);
}

void MyWalletViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("我的钱包"));
    backBtn();
    hideTabbar();
    fillBackground(this, AppStyle::kBackground);
    const QSize screen = platform::MainScreen::main().bounds();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_tableView->setScrollEnabled(false);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_observer = platform::Services::notifications().addObserver(
        kMentionSuccess, this, [this](const platform::Notification&) { refreshData(); });
}

void MyWalletViewController::refreshData()
{
    // Any stored value other than the doctor one, a missing one included, takes the manager
    // request.
    const bool doctor
        = platform::Services::defaults().stringForKey(SessionKeys::personType) == QLatin1String(SessionKeys::doctor);
    if (doctor)
        post(kDoctorTag, endpoint::doctor::info, RecordClass::of<DoctorInfoModel>(),
            { { "access_token", AccountTool::token() } });
    else
        post(kManagerTag, endpoint::manager::info, RecordClass::of<ManagerinfoModel>(),
            { { "access_token", AccountTool::token() } });
}

void MyWalletViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // After a failed request the last known balance stays on screen.
    if (status != 200)
        return;
    if (tag == QLatin1String(kDoctorTag)) {
        // If the cast yields nothing, m_balance keeps its value and the table is reloaded with it.
        if (const auto doctor = record_cast<DoctorInfoModel>(response))
            m_balance = doctor->balance;
    } else if (tag == QLatin1String(kManagerTag)) {
        if (const auto manager = record_cast<ManagerinfoModel>(response))
            m_balance = manager->balance;
    } else {
        // An answer under another tag must not redraw the table.
        return;
    }
    if (m_tableView)
        m_tableView->reloadData();
}

int MyWalletViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

int MyWalletViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    return section == 0 ? 1 : 2;
}

platform::TableViewCell* MyWalletViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // The balance row and the link rows share one reuse identifier, so a cell may come back from
    // the other kind. Both branches therefore set text, colour and accessory each time.
    auto* cell = tableView->dequeueReusableCell(QStringLiteral("walletcell"), indexPath);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("walletcell"));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    if (indexPath.section == 0) {
        cell->textLabel()->setText(QStringLiteral("账户余额"));
        setTextColor(cell->textLabel(), WalletStyle::kOrange);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
        // The label is made once, then moved to whichever cell shows the balance.
        if (!m_money) {
            m_money = plainLabel(
                cell, QString(), WalletStyle::kBalance, QRect(platform::MainScreen::main().width() - 190, 0, 160, 44));
        } else if (m_money->parentWidget() != cell) {
            // QWidget::setParent hides the widget, so show() has to follow.
            m_money->setParent(cell);
            m_money->show();
        }
        m_money->setText(QString::asprintf("%.2f元", m_balance));
    } else {
        cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("明细") : QStringLiteral("提现"));
        setTextColor(cell->textLabel(), WalletStyle::kDarkGrey);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        // This cell may have held the balance before; without hiding the label, the amount would
        // lie over this row.
        if (m_money && m_money->parentWidget() == cell)
            m_money->hide();
    }
    return cell;
}

int MyWalletViewController::heightForHeaderInSection(platform::TableView*, int)
{
    return WalletStyle::kLeastHeader;
}

int MyWalletViewController::heightForFooterInSection(platform::TableView*, int section)
{
    return section == 0 ? 10 : 0;
}

void MyWalletViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    platform::NavigationController* nav = navigationController();
    // The balance row leads nowhere, and without a navigation controller there is nothing to push
    // onto. Leaving here also avoids creating a screen that nobody would own.
    if (indexPath.section != 1 || !nav)
        return;
    if (indexPath.row == 0) {
        auto* detail = new WalletDetailViewController;
        // Set before the push, so the new screen has the balance by the time it is shown. It gets
        // the value as last loaded; a later refresh here does not pass it on again.
        detail->setBalance(m_balance);
        nav->pushViewController(detail, true);
    } else {
        auto* out = new OutMoneyViewController;
        out->setBalance(m_balance);
        nav->pushViewController(out, true);
    }
}
