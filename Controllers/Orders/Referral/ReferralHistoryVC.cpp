/*
 * Shows either the referral history or the referral income, as m_type says. The type decides the
 * title, the head strip, the request, the note and the look of the rows, so it has to be set
 * before viewDidLoad(), as does m_docSevListModel, whose ids go into the request. initData() sends
 * the request, and onRequestFinished() uses the tag to pick the list to refill before it reloads
 * the table. Pulling the refresh header runs the same path again.
 */
#include "Controllers/Orders/Referral/ReferralHistoryVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Referral/ReferralHistoryCell.h"
#include "Controllers/Orders/Referral/ReferralOrderVC.h"
#include "Controllers/Orders/Referral/ReferralParts.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

ReferralHistoryVC::ReferralHistoryVC(QWidget* parent)
    : BaseViewController(parent)
{
}

double ReferralHistoryVC::totalOf(const QList<IncomeModel>& incomes)
{
    double total = 0;
    // Only a "+" adds; any other sign text, an empty one included, subtracts. Amounts of 100 with
    // "+", 30 with "-" and 5.5 with "+" give 75.5, and an empty list gives 0.
    for (const IncomeModel& income : incomes)
        total += income.minus == QLatin1String("+") ? income.money : -income.money;
    return total;
}

void ReferralHistoryVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    backBtn();
    hideTabbar();
    setSubViewExternNone();
    if (m_type == kHistory)
        setCustomLabP(QStringLiteral("转诊历史记录"));
    else if (m_type == kIncome)
        setCustomLabP(QStringLiteral("转诊收入明细"));
    const int w = ReferralParts::screenWidth();
    // The strip and its labels are built for the history too, only with no height and hidden, so
    // m_moneyLabel is set whatever the type.
    const int headHeight = m_type == kIncome ? kIncomeHeadHeight : 0;
    m_headView = new QWidget(this);
    m_headView->setGeometry(0, 0, w, headHeight);
    fillBackground(m_headView, Palette::kWhite);
    plainLabel(m_headView, QStringLiteral("转诊收入合计"), OrdersStyle::kHistoryTitle,
        QRect(15, 0, w / 2 - 15, kIncomeHeadHeight));
    m_moneyLabel = plainLabel(m_headView, QStringLiteral("0.00元"),
        LabelStyle { .fontSize = 20,
            .bold = true,
            .color = ReferralParts::kGreen,
            .alignment = Qt::AlignRight | Qt::AlignVCenter },
        QRect(w / 2, 0, w / 2 - 15, kIncomeHeadHeight));
    m_headView->setVisible(headHeight > 0);
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    // The table gives up the height the strip takes, so it ends at the same line for both types:
    // on a screen 667 high, at 603.
    m_tableView->setGeometry(0, headHeight, w, platform::MainScreen::main().height() - 64 - headHeight);
    m_tableView->setBackgroundColor(ReferralParts::kBackground);
    m_tableView->setRowHeight(ReferralHistoryCell::kHeight);
    // Registering the cell here is what lets cellForRowAtIndexPath() use a dequeued cell without a
    // null check.
    m_tableView->registerCell(
        QString::fromLatin1(ReferralHistoryCell::kReuseIdentifier), [] { return new ReferralHistoryCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The first load comes after the table and the money label are made, as onRequestFinished()
    // uses both unchecked. The refresh header is made later still, so m_header is checked there.
    initData();
    m_header = new platform::RefreshHeader(m_tableView, [this] { initData(); });
}

void ReferralHistoryVC::initData()
{
    const bool history = m_type == kHistory;
    // A type that is neither of the two sends nothing.
    if (!history && m_type != kIncome)
        return;
    // The tag comes back with the answer and tells which list it fills. The token is read anew on
    // every load.
    postWithDic(QString::fromLatin1(history ? kHistoryTag : kIncomeTag),
        history ? endpoint::referral::history : endpoint::referral::income,
        history ? RecordClass::of<ReferralHistoryModel>() : RecordClass::of<IncomeModel>(),
        valueKeys(AccountTool::token(), "access_token", m_docSevListModel.clinic_id, "clinic_id",
            m_docSevListModel.doctor_id, "doctor_id", m_docSevListModel.id, "service_id"));
}

void ReferralHistoryVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    // A load replaces the rows instead of adding to them, and a successful answer without a list
    // empties them. With any other status the rows already shown stay.
    if (status == 200 && tag == QLatin1String(kHistoryTag)) {
        m_history.clear();
        for (const auto& row : records_cast<ReferralHistoryModel>(dataList.value_or(RecordList())))
            m_history.append(*row);
        m_tableView->reloadData();
    } else if (status == 200 && tag == QLatin1String(kIncomeTag)) {
        m_income.clear();
        for (const auto& row : records_cast<IncomeModel>(dataList.value_or(RecordList())))
            m_income.append(*row);
        // The total is summed over the rows just received, so it matches what the table shows. A
        // negative sum carries its own minus: -24.5 reads "-24.50元".
        m_moneyLabel->setText(QString::asprintf("%.2f元", totalOf(m_income)));
        m_tableView->reloadData();
    }
    // This stands outside the branches so that a failed load ends the refreshing as well.
    if (m_header)
        m_header->endRefreshing();
}

QString ReferralHistoryVC::note() const
{
    return QString::fromUtf8(m_type == kHistory ? kHistoryNote : kIncomeNote);
}

int ReferralHistoryVC::numberOfRowsInSection(platform::TableView*, int)
{
    // Every type but kHistory counts as income here, as it does in note() and in the cells.
    return int(m_type == kHistory ? m_history.size() : m_income.size());
}

platform::TableViewCell* ReferralHistoryVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<ReferralHistoryCell>(indexPath);
    // Only history rows open something when tapped, so only they get the arrow and the selection
    // highlight. This has to agree with the type check in didSelectRowAtIndexPath().
    if (m_type == kHistory) {
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::Default);
        cell->setReferralHistoryModel(m_history[indexPath.row]);
    } else {
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->setIncomeModel(m_income[indexPath.row]);
    }
    return cell;
}

int ReferralHistoryVC::heightForHeaderInSection(platform::TableView*, int)
{
    // The height is worked out from the same note() that viewForHeaderInSection() shows, so a
    // longer note gets a taller header.
    return ReferralParts::noticeHeaderHeight(note());
}

int ReferralHistoryVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

QWidget* ReferralHistoryVC::viewForHeaderInSection(platform::TableView*, int)
{
    return ReferralParts::noticeHeader(note());
}

void ReferralHistoryVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // An income row is only deselected. The row is checked against m_history before it is used as
    // an index below.
    if (m_type != kHistory || indexPath.row >= m_history.size())
        return;
    auto* order = new ReferralOrderVC;
    // The order gets only its type and its id here; no doctor or patient is passed, unlike an
    // order opened from the expert list.
    order->setRtype(ReferralOrderVC::kExistingOrder);
    order->setOrderID(m_history[indexPath.row].order_id);
    // Without a navigation controller to push it on, the parentless order has to be deleted here.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(order, true);
    else
        order->deleteLater();
}
