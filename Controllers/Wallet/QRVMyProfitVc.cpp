/*
 * Shows the income list with its filters and loads it page by page, for a doctor or for a manager.
 * One request brings the filter choices and the total; a second kind brings the list pages.
 * Picking a month, doctor or service type stores the choice, updates the header and asks for page
 * 1 again. Separate tags for first and following pages tell onRequestFinished whether to replace
 * the rows or append to them. The role read in viewDidLoad selects the endpoints, the parameters
 * and the header labels, so it must be known before anything else runs.
 */
#include "Controllers/Wallet/QRVMyProfitVc.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Controllers/Wallet/QRVProfitDetailVc.h"
#include "Controllers/Wallet/QRVProfitListCell.h"
#include "Controllers/Wallet/YearMonthPickerDelegate.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Wallet/ProfitListModel.h"
#include "Models/Wallet/ProfitTitleModel.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/StringPickerSheet.h"
#include "Session/AccountTool.h"

#include <QDate>

namespace my_profit_detail {

constexpr int kHeaderHeight = 180;

QString clinicId()
{
    return platform::Services::defaults().stringForKey(SessionKeys::clinic_ID);
}

} // namespace my_profit_detail

QRVMyProfitVc::QRVMyProfitVc(QWidget* parent)
    : BaseViewController(parent)
{
}

// The cast is unchecked and holds because onRequestFinished stores nothing but a SmileView or null
// there.
SmileView* QRVMyProfitVc::smileView() const
{
    return static_cast<SmileView*>(m_smileView.data());
}

void QRVMyProfitVc::viewDidLoad()
{
    namespace d = my_profit_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    // Any stored type other than doctor is treated as a manager. This has to stand before the
    // title view is built, which takes the role in its constructor.
    m_isDoctor
        = platform::Services::defaults().stringForKey(SessionKeys::personType) == QLatin1String(SessionKeys::doctor);
    setCustomLabP(QStringLiteral("我的收益"));
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    const QSize screen = platform::MainScreen::main().bounds();
    m_titleView = new QRVMyProfitTitleView(QRect(0, 0, screen.width(), d::kHeaderHeight), m_isDoctor, this);
    m_titleView->setDelegate(this);
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, d::kHeaderHeight, screen.width(), screen.height() - d::kHeaderHeight - 64);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_tableView->registerCell(
        QString::fromLatin1(QRVProfitListCell::kReuseIdentifier), [] { return new QRVProfitListCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Writes into the header's labels, so the title view must already exist.
    setUpInitParams();
    requestSift();
    // Pulling the header down reloads page 1 with the filters chosen at that moment, since the
    // request reads them when it is built.
    m_pages.addHeader(m_tableView, [this] { postProfitListWithCurrentPage(1, false); });
}

void QRVMyProfitVc::setUpInitParams()
{
    m_selectedSeverId.clear();
    // The header shows the current month, but the date itself stays empty, so start_time goes out
    // empty until the user picks a month.
    m_selectedDate.clear();
    if (!m_isDoctor)
        m_selectedUserId.clear();
    const QDate today = platform::Services::clock().now().date();
    const QString year = QStringLiteral("%1年").arg(today.year());
    // The month is padded to two digits, as in "03月", the same form takeChosenMonth gives a picked
    // one.
    const QString month = QString::asprintf("%02d月", today.month());
    // The title view returns null for the labels of the other role, so using the wrong set would
    // crash.
    if (m_isDoctor) {
        m_titleView->yearLabel()->setText(year);
        m_titleView->monthLabel()->setText(month);
        m_titleView->severNameLabel()->setText(QString::fromUtf8(kAllText));
    } else {
        m_titleView->yearLabelMag()->setText(year);
        m_titleView->monthLabelMag()->setText(month);
        m_titleView->docNameLabelMag()->setText(QString::fromUtf8(kAllText));
        m_titleView->severNameLabelMag()->setText(QString::fromUtf8(kAllText));
    }
}

void QRVMyProfitVc::requestSift()
{
    RequestParams params { { "access_token", AccountTool::token() },
        { "user_type", QVariant(m_isDoctor ? QStringLiteral("2") : QStringLiteral("1")) } };
    // A manager's choices are asked for by clinic; a doctor's request carries the token and user
    // type alone.
    if (!m_isDoctor)
        params.add(QStringLiteral("clinic_id"), QVariant(my_profit_detail::clinicId()));
    getWithDic(kSiftTag, endpoint::income::doctor, RecordClass::of<ProfitTitleModel>(), params);
}

// Builds the request from the stored filters, so callers must update those first. The flag changes
// only the tag, which decides whether the answer replaces or extends the list.
void QRVMyProfitVc::postProfitListWithCurrentPage(int page, bool isMoreData)
{
    RequestParams params { { "access_token", AccountTool::token() } };
    if (!m_isDoctor) {
        params.add(QStringLiteral("user_id"), QVariant(m_selectedUserId));
        params.add(QStringLiteral("clinic_id"), QVariant(my_profit_detail::clinicId()));
    }
    params.add(QStringLiteral("server_type"), QVariant(m_selectedSeverId));
    params.add(QStringLiteral("page_index"), QVariant(page));
    params.add(QStringLiteral("page_size"), QVariant(10));
    params.add(QStringLiteral("start_time"), QVariant(m_selectedDate));
    postWithDic(QString::fromLatin1(isMoreData ? kNextPageTag : kFirstPageTag),
        m_isDoctor ? endpoint::income::doclist : endpoint::income::index, RecordClass::of<ProfitListModel>(), params);
}

// The total arrives with the filter choices, not with the list pages, so picking a filter leaves
// it unchanged.
void QRVMyProfitVc::setUpTitle()
{
    QLabel* label = m_isDoctor ? m_titleView->allInComeLabel() : m_titleView->allInComeLabelMag();
    label->setText(QString::asprintf("%.2f元", m_totalPrice));
}

void QRVMyProfitVc::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kFirstPageTag)) {
        const auto page = record_cast<ProfitListModel>(response);
        if (status == 200 && page) {
            // The page number is taken from the answer, and the next request asks for this number
            // plus one.
            m_currentPage = page->pageindex.toInt();
            m_profitDataList = page->list;
            // Heights are kept by row, and a new first page puts other records on the same rows,
            // so the old heights must go before the reload. Appended pages leave earlier rows in
            // place and need no such step.
            m_heights.invalidate();
            m_tableView->reloadData();
            const int pagecount = page->pagecount.toInt();
            // Removes the empty-list picture of the last load first, so repeated refreshes neither
            // stack pictures nor leave one over a filled list.
            if (m_smileView)
                m_smileView->deleteLater();
            m_smileView = nullptr;
            if (pagecount == 0) {
                m_smileView = SmileView::smileWithSmileImg(QStringLiteral("expression"), QString::fromUtf8(kEmptyText),
                    QRect(0, 0, platform::MainScreen::main().width(), 300), m_tableView);
                m_smileView->show();
            }
            // The footer exists only while more pages remain: page 1 of 3 keeps it, page 1 of 1
            // removes it. A footer still there from an earlier list is reset rather than added
            // twice.
            if (pagecount != 0 && m_currentPage != pagecount) {
                if (!m_pages.footer())
                    m_pages.addFooter(m_tableView, [this] { postProfitListWithCurrentPage(m_currentPage + 1, true); });
                else
                    m_pages.footer()->resetNoMoreData();
            } else {
                m_pages.removeFooter();
            }
        }
        // Runs on failure too, otherwise the refresh header would keep spinning.
        m_pages.endHeader();
    } else if (tag == QLatin1String(kNextPageTag)) {
        const auto page = record_cast<ProfitListModel>(response);
        if (status == 200 && page) {
            m_currentPage = page->pageindex.toInt();
            m_profitDataList.append(page->list);
            m_tableView->reloadData();
            // On the last page the footer is removed, and the return skips endFooter, which has
            // nothing left to end.
            if (m_currentPage == page->pagecount.toInt()) {
                m_pages.removeFooter();
                return;
            }
        }
        // After a failed page the current page is unchanged, so the next pull asks for the same
        // page again.
        m_pages.endFooter();
    } else if (tag == QLatin1String(kSiftTag) && status == 200) {
        const auto title = record_cast<ProfitTitleModel>(response);
        if (!title)
            return;
        // An entry for "all" goes in front of both lists, so a picker row is also the index into
        // its list and row 0 means no filter.
        DocModel allDoctors;
        allDoctors.doctor_id = kAllId;
        allDoctors.realname = QString::fromUtf8(kAllText);
        m_docList = QList<DocModel> { allDoctors } + title->doc;
        ServerTypeModel allTypes;
        allTypes.s_id = kAllId;
        allTypes.s_value = QString::fromUtf8(kAllText);
        m_serverList = QList<ServerTypeModel> { allTypes } + title->server_type;
        m_totalPrice = title->total_price;
        setUpTitle();
    }
}

void QRVMyProfitVc::profitTitleViewDidClickBtnAtIndex(int index)
{
    // Box 2 depends on the role: service type for a doctor, doctor for a manager, whose service
    // type is box 3.
    if (index == 1)
        dateBtnClick();
    else if (index == 2 && m_isDoctor)
        serverBtnClick();
    else if (index == 2)
        docBtnClick();
    else if (index == 3)
        serverBtnClick();
}

void QRVMyProfitVc::dateBtnClick()
{
    auto picker = std::make_shared<YearMonthPickerDelegate>();
    // The guarded pointer turns null if the page is deleted while the sheet is open, and the
    // choice is then dropped.
    QPointer<QRVMyProfitVc> self(this);
    picker->selectedBlock = [self](const QString& chosen) {
        if (self)
            self->takeChosenMonth(chosen);
    };
    platform::CustomPickerSheet::showPickerWithTitle(QString(), picker, true, this);
}

// Expects a four-digit year, its sign and the month. "2024年3月" splits into "2024年" and "3月", the
// month becomes "03月", and the date sent is "2024-03-01".
void QRVMyProfitVc::takeChosenMonth(const QString& chosen)
{
    m_selectedDate = chosen;
    const QString year = chosen.left(5);
    QString month = chosen.mid(5);
    // Two characters mean one digit and the month sign, so a zero is put in front.
    if (month.size() == 2)
        month = QStringLiteral("0") + month;
    (m_isDoctor ? m_titleView->yearLabel() : m_titleView->yearLabelMag())->setText(year);
    (m_isDoctor ? m_titleView->monthLabel() : m_titleView->monthLabelMag())->setText(month);
    m_selectedDate = QString(year).replace(QStringLiteral("年"), QStringLiteral("-"))
        + QString(month).replace(QStringLiteral("月"), QStringLiteral("-")) + QStringLiteral("01");
    postProfitListWithCurrentPage(1, false);
}

// The filters send the id of the row chosen: looking the name up would send the first of two
// namesakes, so the second could never be chosen.
void QRVMyProfitVc::docBtnClick()
{
    // The list is empty until the filter answer arrives; afterwards it holds at least the "all"
    // entry.
    if (m_docList.isEmpty())
        return;
    QStringList names;
    for (const DocModel& doc : std::as_const(m_docList))
        names << doc.realname;
    QPointer<QRVMyProfitVc> self(this);
    platform::StringPickerSheet::showPickerWithTitle(
        QString(), names, 0,
        [self](int row, const QString& text) {
            // The list is read again when the user picks, and an answer may have replaced it since
            // the names were shown, so the row is checked against its present size.
            if (!self || row < 0 || row >= self->m_docList.size())
                return;
            self->m_selectedDoc = text;
            // Row 0 sends an empty id rather than kAllId, which is the same value the page starts
            // with.
            self->m_selectedUserId = row == 0 ? QString() : QString::number(self->m_docList[row].doctor_id);
            self->m_titleView->docNameLabelMag()->setText(text);
            self->postProfitListWithCurrentPage(1, false);
        },
        {}, this);
}

// Works like docBtnClick but serves both roles, so the label to update is chosen by role.
void QRVMyProfitVc::serverBtnClick()
{
    if (m_serverList.isEmpty())
        return;
    QStringList names;
    for (const ServerTypeModel& type : std::as_const(m_serverList))
        names << type.s_value;
    QPointer<QRVMyProfitVc> self(this);
    platform::StringPickerSheet::showPickerWithTitle(
        QString(), names, 0,
        [self](int row, const QString& text) {
            if (!self || row < 0 || row >= self->m_serverList.size())
                return;
            self->m_selectedSever = text;
            self->m_selectedSeverId = row == 0 ? QString() : QString::number(self->m_serverList[row].s_id);
            (self->m_isDoctor ? self->m_titleView->severNameLabel() : self->m_titleView->severNameLabelMag())
                ->setText(text);
            self->postProfitListWithCurrentPage(1, false);
        },
        {}, this);
}

int QRVMyProfitVc::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_profitDataList.size());
}

platform::TableViewCell* QRVMyProfitVc::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<QRVProfitListCell>(indexPath);
    // A row past the end of the list gets a cell without content instead of an invalid read.
    if (indexPath.row < m_profitDataList.size())
        cell->configureCellWithModel(m_profitDataList[indexPath.row]);
    return cell;
}

int QRVMyProfitVc::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.row >= m_profitDataList.size())
        return 0;
    // The height is measured on one hidden cell that is made on first use and refilled for each
    // measurement, so no visible cell is needed. It must be filled by the same
    // configureCellWithModel as the shown cells, or the heights would not match.
    return m_heights.heightForIndexPath(indexPath, [this, indexPath] {
        if (!m_template) {
            m_template = new QRVProfitListCell(this);
            m_template->hide();
        }
        m_template->configureCellWithModel(m_profitDataList[indexPath.row]);
        return m_template->fittingHeight();
    });
}

int QRVMyProfitVc::heightForHeaderInSection(platform::TableView*, int)
{
    return 0;
}

int QRVMyProfitVc::heightForFooterInSection(platform::TableView*, int)
{
    return 10;
}

void QRVMyProfitVc::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    platform::NavigationController* nav = navigationController();
    // Without a navigation controller there is nowhere to push, and a row past the end has no
    // record to show.
    if (!nav || indexPath.row >= m_profitDataList.size())
        return;
    auto* detail = new QRVProfitDetailVc;
    // The record is handed over before the push, so the detail page has it by the time it is
    // shown.
    detail->setProfitModel(m_profitDataList[indexPath.row]);
    detail->setMyEnumType(0);
    detail->setTitle(QStringLiteral("收益明细"));
    nav->pushViewController(detail, true);
}
