/*
 * Combines the screen with the data source and delegate of its own table, so one object holds the
 * notices, the paging state and the requests that change them. The refresh handlers and leftAc()
 * send tagged requests; onRequestFinished() receives the answers and updates the state that the
 * table callbacks then read. viewDidLoad() creates the views and the request type, so it has to
 * run before those handlers.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/PagedList.h"
#include "Models/Messages/MsgListModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QList>
#include <QPointer>

// "消息中心": the notices the service sent to the signed-in doctor or manager, ten a page, each
// unread one badged "新消息". A tap marks a notice read; leaving by the back button marks them all.
class MessageCenterVC final : public BaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
    Q_OBJECT
public:
    // A tag given to post() comes back in onRequestFinished(), which picks its branch by comparing
    // it, so the three values must stay distinct.
    static constexpr auto kFirstPageTag = "messageList";
    static constexpr auto kNextPageTag = "upDataMsg";
    static constexpr auto kAllReadTag = "allMessageRead";
    static constexpr auto kEmptyText = "记录为空";
    static constexpr auto kNoMoreText = "没有更多";
    // Sent with each list request, and also the number of rows a first page must reach before a
    // footer is attached.
    static constexpr int kPageSize = 10;

    explicit MessageCenterVC(QWidget* parent = nullptr);

    const QList<MsgListModel>& dataList() const { return m_dataList; }
    int pageindex() const { return m_pages.pageindex(); }
    int pagecount() const { return m_pages.pagecount(); }
    int pagesize() const { return m_pages.pagesize(); }
    QString typeStr() const { return m_typeStr; }
    platform::TableView* tableView() const { return m_tableView; }
    QLabel* smileImg() const { return m_smileImg; }
    QLabel* statusLab() const { return m_statusLab; }
    platform::RefreshHeader* refreshHeader() const { return m_pages.header(); }
    platform::RefreshFooter* refreshFooter() const { return m_pages.footer(); }

    void headerRereshing();
    void footerRereshing();
    void leftAc() override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void showEmpty(bool empty);
    void markRead(int noticeId);

    // In table order: a notice's position here is its row number.
    QList<MsgListModel> m_dataList;
    PagedList m_pages;
    QString m_typeStr;
    // Becomes null once the widget is destroyed, which lets late answers test for it.
    QPointer<platform::TableView> m_tableView;
    QPointer<QLabel> m_smileImg;
    QPointer<QLabel> m_statusLab;
};
