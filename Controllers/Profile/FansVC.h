#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Orders/Referral/FansCell.h"
#include "Models/ListModel.h"
#include "Platform/ui/RefreshFooter.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QList>
#include <QPointer>

// "我的粉丝": the patients who follow the doctor, ten a page, with pull-to-refresh and load-more.
class FansVC final : public BaseViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kFirstPageTag = "getFans";
    static constexpr auto kNextPageTag = "getUPfans";
    static constexpr auto kEmptyText = "记录为空";
    static constexpr int kPageSize = 10;

    explicit FansVC(QWidget* parent = nullptr);

    const QList<ListModel>& dataList() const { return m_dataList; }
    int pageindex() const { return m_pageindex; }
    int pagecount() const { return m_pagecount; }
    int pagesize() const { return m_pagesize; }
    platform::TableView* baseTable() const { return m_baseTable; }
    QLabel* smileImg() const { return m_smileImg; }
    QLabel* statusLab() const { return m_statusLab; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    platform::RefreshFooter* refreshFooter() const { return m_footer; }

    void headerRereshing();
    void footerRereshing();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void takeNumbers(const QJsonObject& page);
    void send(const QString& tag, int page);

    QList<ListModel> m_dataList;
    int m_pageindex = 0;
    int m_pagecount = 0;
    int m_pagesize = 0;
    QPointer<platform::TableView> m_baseTable;
    QPointer<QLabel> m_smileImg;
    QPointer<QLabel> m_statusLab;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<platform::RefreshFooter> m_footer;
    QPointer<FansCell> m_template;
};
