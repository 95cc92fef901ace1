/*
 * Declares a screen that is its own table data source, table delegate and title-view delegate, so
 * row requests, row taps and filter buttons all come back to this one object. Requests go out
 * under one of three tags, and their answers arrive at onRequestFinished. The lists, the total,
 * the page number and the current filter choices are members, so the table callbacks and the
 * requests work from the same state.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/PagedList.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Controllers/Wallet/QRVMyProfitTitleView.h"
#include "Models/Clinic/DocModel.h"
#include "Models/Services/ServerTypeModel.h"
#include "Models/Wallet/ProfitModel.h"
#include "Platform/ui/CellHeightCache.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QPointer>

#include "Controllers/Wallet/QRVProfitListCell.h"

// "我的收益": the income lines of the doctor, or of a manager's clinic, with the total and the month,
// doctor (managers only) and service filters. A row opens the line's split.
class QRVMyProfitVc final : public BaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate,
                            public QRVMyProfitTitleViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kSiftTag = "sift";
    // The first page and the next pages have tags of their own, so that onRequestFinished can tell
    // from the tag alone which kind of page has arrived.
    static constexpr auto kFirstPageTag = "profit_new";
    static constexpr auto kNextPageTag = "profit_more";
    static constexpr auto kEmptyText = "暂无任何收益记录！";
    static constexpr auto kAllText = "全部";
    // The id of the "全部" choices; it is never sent.
    static constexpr qint64 kAllId = 9223372036854775807LL;

    explicit QRVMyProfitVc(QWidget* parent = nullptr);

    bool isDoctor() const { return m_isDoctor; }
    QRVMyProfitTitleView* titleView() const { return m_titleView; }
    platform::TableView* tableView() const { return m_tableView; }
    SmileView* smileView() const;
    platform::RefreshHeader* refreshHeader() const { return m_pages.header(); }
    platform::RefreshFooter* refreshFooter() const { return m_pages.footer(); }
    int currentPage() const { return m_currentPage; }
    // This and the two list accessors below return references to the live members. Copy the list
    // if it has to outlast a reload.
    const QList<ProfitModel>& profitDataList() const { return m_profitDataList; }
    const QList<DocModel>& docList() const { return m_docList; }
    const QList<ServerTypeModel>& serverList() const { return m_serverList; }
    double totalPrice() const { return m_totalPrice; }
    QString selectedDate() const { return m_selectedDate; }
    QString selectedUserId() const { return m_selectedUserId; }
    QString selectedSeverId() const { return m_selectedSeverId; }

    void setUpInitParams();
    void requestSift();
    void postProfitListWithCurrentPage(int page, bool isMoreData);
    void setUpTitle();
    void dateBtnClick();
    void docBtnClick();
    void serverBtnClick();
    // What the month wheel hands over, "2016年5月".
    void takeChosenMonth(const QString& chosen);
    void profitTitleViewDidClickBtnAtIndex(int index) override;

    // The optional arguments may be empty, so test them before reading a message, a result or a
    // list.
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
    bool m_isDoctor = true;
    // A QPointer starts null and becomes null again when its widget is destroyed, so the view
    // accessors above can return null.
    QPointer<QRVMyProfitTitleView> m_titleView;
    QPointer<platform::TableView> m_tableView;
    // Held as a plain QWidget, so smileView() has to narrow the type before it can return a
    // SmileView.
    QPointer<QWidget> m_smileView;
    PagedList m_pages;
    QPointer<QRVProfitListCell> m_template;
    platform::CellHeightCache m_heights;
    // The page is also an argument of postProfitListWithCurrentPage, so the page asked for and the
    // page stored here are separate values.
    int m_currentPage = 0;
    QList<ProfitModel> m_profitDataList;
    QList<DocModel> m_docList;
    QList<ServerTypeModel> m_serverList;
    double m_totalPrice = 0;
    QString m_selectedDate;
    // This and m_selectedSever have no accessor. Code outside sees the doctor and service choices
    // only through the two id strings below.
    QString m_selectedDoc;
    QString m_selectedSever;
    QString m_selectedUserId;
    QString m_selectedSeverId;
};
