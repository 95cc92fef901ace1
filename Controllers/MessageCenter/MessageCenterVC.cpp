/*
 * Loads the notices page by page, shows them as table rows and keeps their read state in step with
 * the server. Each list request carries a tag, and onRequestFinished() uses it to replace the
 * rows, extend them or leave the screen. The table callbacks read m_dataList, so the list is
 * changed first and the table reloaded afterwards. m_pages holds the page counters together with
 * the refresh header and footer, and footerRereshing() asks it which page comes next. Marking a
 * single notice bypasses the tags: markRead() sends its own request and handles the answer in its
 * own callback.
 */
#include "Controllers/MessageCenter/MessageCenterVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/MessageCenter/MessageCenterCell.h"
#include "Controllers/MessageCenter/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Messages/MessageListModel.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace message_center_vc_detail {
constexpr int kSmileSide = 50;
} // namespace message_center_vc_detail

MessageCenterVC::MessageCenterVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void MessageCenterVC::viewDidLoad()
{
    namespace d = message_center_vc_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("消息中心"));
    backBtn();
    hideTabbar();
    // The list and mark-all requests send this value, so it is set before the header, whose
    // callback sends a list request, is attached.
    m_typeStr = CurrentRole::isDoctor() ? QStringLiteral("2") : QStringLiteral("3");
    const QSize screen = platform::MainScreen::main().bounds();
    m_smileImg = imageView(this, QStringLiteral("expression"),
        QRect((screen.width() - d::kSmileSide) / 2, 84, d::kSmileSide, d::kSmileSide));
    // bottom() is the last pixel row inside the rectangle, hence the + 1: the image spans 84 to
    // 133, and the label starts after a gap of 20, at 154.
    m_statusLab = plainLabel(this, QString::fromUtf8(kEmptyText), MessageCenterStyle::kEmptyStatus,
        QRect((screen.width() - 80) / 2, m_smileImg->geometry().bottom() + 1 + 20, 80, 20));
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableView->registerCell(
        QString::fromLatin1(MessageCenterCell::kReuseIdentifier), [] { return new MessageCenterCell; });
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    m_pages.addHeader(m_tableView, [this] { headerRereshing(); });
}

void MessageCenterVC::headerRereshing()
{
    // The current rows stay in place until the answer arrives; onRequestFinished() then replaces
    // them instead of appending.
    post(kFirstPageTag, endpoint::information::list, RecordClass::of<MessageListModel>(),
        valueKeys(AccountTool::token(), "access_token", "1", "page_index", QString::number(kPageSize), "page_size",
            m_typeStr, "type"));
}

void MessageCenterVC::footerRereshing()
{
    const std::optional<int> next = m_pages.nextPage();
    // No request goes out in this case, so no answer would end the footer's refresh; it has to be
    // ended here.
    if (!next) {
        showMbHudWithInfo(QString::fromUtf8(kNoMoreText));
        m_pages.endFooter();
        return;
    }
    if (m_pages.footer())
        m_pages.footer()->show();
    post(kNextPageTag, endpoint::information::list, RecordClass::of<MessageListModel>(),
        valueKeys(AccountTool::token(), "access_token", *next, "page_index", QString::number(kPageSize), "page_size",
            m_typeStr, "type"));
}

void MessageCenterVC::leftAc()
{
    // Only sends the request. The screen is left when the answer comes back under kAllReadTag,
    // through the base class's leftAc().
    postWithNoHud(kAllReadTag, endpoint::information::allRead, nullptr,
        valueKeys(AccountTool::token(), "access_token", m_typeStr, "type"));
}

void MessageCenterVC::showEmpty(bool empty)
{
    m_tableView->setVisible(!empty);
    m_smileImg->setVisible(empty);
    m_statusLab->setVisible(empty);
}

void MessageCenterVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Null when the answer holds no message list. A first page then counts as empty, while a next
    // page is ignored.
    const auto page = record_cast<MessageListModel>(response);
    if (tag == QLatin1String(kAllReadTag)) {
        // Whatever the answer, a transport failure included, the person has asked to leave.
        BaseViewController::leftAc();
        return;
    }
    if (tag == QLatin1String(kFirstPageTag)) {
        if (status == 200) {
            m_dataList = page ? page->list : QList<MsgListModel>();
            m_pages.take(page ? page->pagecount : 0, page ? page->pageindex : 0, page ? page->pagesize : 0);
            showEmpty(m_dataList.isEmpty());
            // A full first page suggests there is more to fetch, so a new footer replaces the
            // previous one: 10 notices bring it up, 9 hide it.
            if (m_dataList.size() >= kPageSize) {
                delete m_pages.footer();
                m_pages.addFooter(m_tableView, [this] { footerRereshing(); })->show();
            } else if (m_pages.footer()) {
                m_pages.footer()->hide();
            }
        } else {
            // A failed load covers the table with the placeholder but leaves m_dataList as it was.
            showEmpty(true);
            showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        }
    } else if (tag == QLatin1String(kNextPageTag) && status == 200 && page) {
        // Reached only with status 200 and a readable page; otherwise take() and the append are
        // both skipped and the rows stay as they were.
        m_pages.take(page->pagecount, page->pageindex, page->pagesize);
        m_dataList.append(page->list);
    }
    if (m_tableView)
        m_tableView->reloadData();
    // Both indicators are ended for either list request, whether it succeeded or failed, so
    // neither keeps spinning.
    m_pages.endHeader();
    m_pages.endFooter();
}

void MessageCenterVC::markRead(int noticeId)
{
    const platform::Retained<MessageCenterVC> screen(this);
    BaseRequest::shared().execute(endpoint::information::read,
        valueKeys(AccountTool::token(), "access_token", noticeId, "id"), nullptr,
        [screen, noticeId](const BaseInfoPtr&, int status, const std::optional<QString>&,
            const std::optional<QJsonObject>&, const std::optional<RecordList>&) {
            MessageCenterVC* self = screen.get();
            // The answer can arrive when the screen or its table is gone. The row also stays
            // unread unless the server accepted the change with 200.
            if (!self || status != 200 || !self->m_tableView)
                return;
            // The loop does not stop at the first match, so a notice listed twice, for example on
            // two overlapping pages, is updated in both rows.
            for (int row = 0; row < self->m_dataList.size(); ++row) {
                if (self->m_dataList[row].id != noticeId)
                    continue;
                self->m_dataList[row].read = 1;
                self->m_tableView->reloadRowsAtIndexPaths({ platform::IndexPath::indexPathForRow(row, 0) });
            }
        });
}

int MessageCenterVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* MessageCenterVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<MessageCenterCell>(indexPath);
    if (indexPath.row < m_dataList.size()) {
        const MsgListModel& notice = m_dataList[indexPath.row];
        cell->setMessageStr(notice.content);
        cell->setDateStr(notice.created_at);
        cell->setFlagStr(notice.read);
    }
    return cell;
}

int MessageCenterVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // A row past the end of the list gets no height here and an unfilled cell in
    // cellForRowAtIndexPath(), so an outdated index path never reads outside m_dataList.
    if (indexPath.row >= m_dataList.size())
        return 0;
    return MessageCenterCell::messageHeight(m_dataList[indexPath.row].content) + 40;
}

int MessageCenterVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int MessageCenterVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

void MessageCenterVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // The range test comes first because the second test indexes the list. A notice already read
    // causes no request.
    if (indexPath.row >= m_dataList.size() || m_dataList[indexPath.row].read == 1)
        return;
    markRead(m_dataList[indexPath.row].id);
}
