/*
 * Declares a paged list screen that answers its own table as data source and delegate. The loaded
 * records sit in m_dataList, while the page counters and the refresh header and footer live in
 * m_pages, which the accessors below forward to. Requests leave through send with a tag and a
 * page, and onRequestFinished receives a tag together with the records.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Cells/FansCell.h"
#include "Controllers/Utils/PagedList.h"
#include "Models/Contacts/ListModel.h"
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
    // The first page and the following pages carry different tags, so onRequestFinished can tell
    // one answer from the other; the two strings must stay distinct.
    static constexpr auto kFirstPageTag = "getFans";
    static constexpr auto kNextPageTag = "getUPfans";
    static constexpr auto kEmptyText = "记录为空";
    static constexpr int kPageSize = 10;

    explicit FansVC(QWidget* parent = nullptr);

    // Hands out the live list by reference, not a snapshot: a caller that needs the rows after a
    // later load has to copy them.
    const QList<ListModel>& dataList() const { return m_dataList; }
    int pageindex() const { return m_pages.pageindex(); }
    int pagecount() const { return m_pages.pagecount(); }
    int pagesize() const { return m_pages.pagesize(); }
    platform::TableView* baseTable() const { return m_baseTable; }
    QLabel* smileImg() const { return m_smileImg; }
    QLabel* statusLab() const { return m_statusLab; }
    platform::RefreshHeader* refreshHeader() const { return m_pages.header(); }
    platform::RefreshFooter* refreshFooter() const { return m_pages.footer(); }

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
    void send(const QString& tag, int page);

    QList<ListModel> m_dataList;
    PagedList m_pages;
    // These pointers turn null by themselves when Qt deletes the widget, and are null until one is
    // assigned, so callers of the accessors have to allow for null.
    QPointer<platform::TableView> m_baseTable;
    QPointer<QLabel> m_smileImg;
    QPointer<QLabel> m_statusLab;
    QPointer<FansCell> m_template;
};
