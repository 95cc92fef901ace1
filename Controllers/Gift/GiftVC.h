/*
 * Declares the gift list page, which serves its table as data source and delegate and its cells as
 * the receiver of button taps. The gifts live here by value, and cells are refilled from them
 * whenever the table asks. Table, header and measuring cell are held as QPointers, which turn null
 * by themselves when the widget is deleted.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Gift/GiftCell.h"
#include "Models/Account/DocGiftModel.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QPointer>

// "精美礼品": the gifts the service offers the doctor, one card each; a card's button opens the desk
// card for that gift. Read at load, on pull and whenever a request is submitted.
class GiftVC final : public BaseViewController,
                     public platform::TableViewDataSource,
                     public platform::TableViewDelegate,
                     public receiveDelegate {
    Q_OBJECT
public:
    // Sent with the list request and compared in onRequestFinished to recognise its answer.
    static constexpr auto kListTag = "getGiftList";

    explicit GiftVC(QWidget* parent = nullptr);

    // Not used by the list itself, only handed on to the desk page; set it before a card can be
    // tapped.
    DoctorInfoModel docModel;

    const QList<DocGiftModel>& dataList() const { return m_dataList; }
    platform::TableView* baseTable() const { return m_baseTable; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }

    // Sends the list request without touching the current gifts, which stay until the answer
    // comes.
    void headerRereshing();
    // Called by a cell with its gift, whether claimed or not.
    void postWithModel(const DocGiftModel& model) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // The position in this list is the table's section number.
    QList<DocGiftModel> m_dataList;
    QPointer<platform::TableView> m_baseTable;
    QPointer<platform::RefreshHeader> m_header;
    // Created at the first height request and reused for every gift after it.
    QPointer<GiftCell> m_template;
};
