/*
 * Lists the wallet records under a balance row and loads them page by page. The refresh header
 * asks for the first page and the footer for the next; both answers arrive in onRequestFinished,
 * which goes by the tag to replace or extend m_incomeArray and then reloads the table. The table
 * callbacks read from that array and m_balance. Tapping a record copies it into a detail
 * controller that is chosen by the record's type.
 */
#include "Controllers/Wallet/WalletDetailViewController.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Wallet/IncomeCell.h"
#include "Controllers/Wallet/QRVProfitDetailVc.h"
#include "Controllers/Wallet/QRVWithdrawDetailVc.h"
#include "Controllers/Wallet/Style.h"
#include "Models/Wallet/ProfitModel.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

WalletDetailViewController::WalletDetailViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void WalletDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("收入明细"));
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    const QSize screen = platform::MainScreen::main().bounds();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    // Registration lets dequeue<IncomeCell> in cellForRowAtIndexPath obtain its cells by this
    // identifier.
    m_tableView->registerCell(QString::fromLatin1(IncomeCell::kReuseIdentifier), [] { return new IncomeCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The footer is not added here; it waits for a first page that reports more than one page.
    m_pages.addHeader(m_tableView, [this] { headerRereshing(); });
}

void WalletDetailViewController::headerRereshing()
{
    // Asks for page 1 whatever has been loaded so far. The old rows stay until a successful answer
    // replaces them.
    post(kFirstPageTag, endpoint::income::docincomes, RecordClass::of<KDWReturnsDetailedModel>(),
        { { "access_token", AccountTool::token() }, { "resource", QVariant(QStringLiteral("2")) },
            { "page_index", QVariant(QStringLiteral("1")) }, { "page_size", QVariant(QStringLiteral("10")) } });
}

void WalletDetailViewController::footerRereshing()
{
    const std::optional<int> next = m_pages.nextPage();
    // With no further page nothing is posted, so no answer will come to end the footer; it has to
    // be ended here.
    if (!next) {
        showMbHudWithInfo(QString::fromUtf8(kNoMoreText));
        m_pages.endWithNoMoreData();
        return;
    }
    post(kNextPageTag, endpoint::income::docincomes, RecordClass::of<KDWReturnsDetailedModel>(),
        { { "access_token", AccountTool::token() }, { "page_index", QVariant(*next) },
            { "page_size", QVariant(QStringLiteral("10")) }, { "resource", QVariant(QStringLiteral("2")) } });
}

void WalletDetailViewController::takePage(const KDWReturnsDetailedModel& page)
{
    // Keeps the latest page alone, while the array below gathers the records of all pages loaded
    // since the last refresh.
    m_income = page;
    m_pages.take(page.pagecount, page.pageindex, page.pagesize);
    // Appends without clearing; a first page relies on the caller having emptied the array. Pages
    // of 10, 10 and 3 records thus add up to 23 rows.
    m_incomeArray.append(page.list);
}

void WalletDetailViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    const auto page = record_cast<KDWReturnsDetailedModel>(response);
    if (status == 200 && tag == QLatin1String(kFirstPageTag)) {
        // Cleared when the answer is in, not when the request is sent, so a failed refresh keeps
        // the rows.
        m_incomeArray.clear();
        // A successful answer without a usable record counts as an empty page, which leaves the
        // list empty.
        takePage(page ? *page : KDWReturnsDetailedModel());
        // The footer is created once. On later refreshes the existing one is reset, because an
        // earlier run to the last page may have put it in its "no more data" state.
        if (m_pages.pagecount() > 1 && !m_pages.footer())
            m_pages.addFooter(m_tableView, [this] { footerRereshing(); });
        else if (m_pages.footer())
            m_pages.footer()->resetNoMoreData();
    } else if (status == 200 && tag == QLatin1String(kNextPageTag)) {
        takePage(page ? *page : KDWReturnsDetailedModel());
    }
    // Runs for failures too, otherwise the refresh indicators would keep spinning after an error.
    m_pages.endHeader();
    m_pages.endFooter();
    if (m_tableView)
        m_tableView->reloadData();
}

int WalletDetailViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

int WalletDetailViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    // Section 0 is the single balance row and section 1 holds the records; the other callbacks
    // rely on the same split.
    return section == 0 ? 1 : int(m_incomeArray.size());
}

platform::TableViewCell* WalletDetailViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (indexPath.section == 1) {
        auto* cell = tableView->dequeue<IncomeCell>(indexPath);
        // A row beyond the array returns its cell without filling it.
        if (indexPath.row < m_incomeArray.size()) {
            cell->setIncomeModel(m_incomeArray[indexPath.row]);
            // The row keeps the date as it shows it.
            m_incomeArray[indexPath.row].created_at = cell->incomeModel().created_at;
        }
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell(QStringLiteral("cell"));
    // No cell class is registered here under "cell", so the first request may find none to reuse.
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("cell"));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->textLabel()->setText(QStringLiteral("账户余额"));
    setTextColor(cell->textLabel(), WalletStyle::kOrange);
    // A fresh label is made each time, so a reused cell shows the current balance; 12.5 reads
    // "12.50元". It is given no rectangle and has to be sized by adjustSize.
    auto* money = plainLabel(nullptr, QString::asprintf("%.2f元", m_balance), WalletStyle::kBalance);
    money->setObjectName(QStringLiteral("walletBalance"));
    money->adjustSize();
    cell->setAccessoryView(money);
    return cell;
}

int WalletDetailViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    return indexPath.section == 0 ? 44 : IncomeCell::kHeight;
}

int WalletDetailViewController::heightForHeaderInSection(platform::TableView*, int)
{
    return WalletStyle::kLeastHeader;
}

int WalletDetailViewController::heightForFooterInSection(platform::TableView*, int)
{
    return 10;
}

void WalletDetailViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    platform::NavigationController* nav = navigationController();
    // The balance row does not react to taps, and without a navigation controller there is nowhere
    // to push to.
    if (indexPath.section != 1 || indexPath.row >= m_incomeArray.size() || !nav)
        return;
    const IncomeListModel& record = m_incomeArray[indexPath.row];
    switch (record.type) {
    case int(IncomeRecordType::Divide): {
        ProfitModel profit;
        profit.type = record.type;
        profit.order_id = record.other_id;
        // Turns the record's sign into a status, since ProfitModel carries no sign: "+" becomes
        // "1", which the profit cell treats as income, and anything else "2", which it treats as a
        // refund.
        profit.status = record.minus == QLatin1String("+") ? QStringLiteral("1") : QStringLiteral("2");
        profit.amount = record.money;
        auto* detail = new QRVProfitDetailVc;
        detail->setTitle(QStringLiteral("详情"));
        detail->setProfitModel(profit);
        detail->setMyEnumType(1);
        nav->pushViewController(detail, true);
        return;
    }
    case int(IncomeRecordType::Consumption):
    case int(IncomeRecordType::TopUp):
    case int(IncomeRecordType::Withdrawal): {
        auto* detail = new QRVWithdrawDetailVc;
        detail->setModel(record);
        // The detail page picks its request from this number while loading, so it is set before
        // the push.
        detail->setDetailsType(record.type == int(IncomeRecordType::Consumption) ? 1
                : record.type == int(IncomeRecordType::TopUp)                    ? 0
                                                                                 : 2);
        nav->pushViewController(detail, true);
        return;
    }
    // Records of other types have no detail page, and the tap is ignored.
    default:
        return;
    }
}
