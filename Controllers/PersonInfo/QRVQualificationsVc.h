/*
 * Declares a table screen that acts as its own data source and delegate. An opener hands in the
 * doctor's record and a numeric identify value through plain setters. The table callbacks answer
 * by section and row, and replies to requests arrive in onRequestFinished with the tag they were
 * sent under. The record is shared by pointer with the opener, while the document list and the
 * titles are held by value and belong to this screen.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class DoctorInfoModel;

// "资质认证": what a doctor has on file for certification (the ID number, the special honour and
// three alternative sets of pictures), each row opening the screen that sets it.
class QRVQualificationsVc final : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "资质认证";
    static constexpr auto kDocIdentityTag = "docIdentity";
    static constexpr auto kChooseText = "请选择以下任意一种方式进行认证";
    static constexpr auto kApprovedText
        = "您的资料审核通过,无法修改,欲修改资料请点击医生信息界面最下方的“提交审核”按钮,申请修改资料";
    static constexpr int kRowHeight = 44;
    static constexpr int kChooseHeaderHeight = 44;

    explicit QRVQualificationsVc(QWidget* parent = nullptr);

    // The information page's record itself: the ID number screen writes into it.
    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    // Hands out the shared record, not a copy, so a change made through the result is seen by its
    // other holders. Null until setDocInfoModel has been given one.
    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    // Only stores the number: no request and no redraw follows from the call.
    void setDocMaIdentify(qint64 identify) { m_docMaIdentify = identify; }
    qint64 docMaIdentify() const { return m_docMaIdentify; }

    // A reference into the screen's own list: take a copy if it has to outlive the screen or a
    // change of the list.
    const QList<GetIdentityImageModel>& identityImageList() const { return m_identityImageList; }
    const QList<QStringList>& array() const { return m_array; }
    platform::TableView* tableView() const { return m_tableView; }

    QString rightText(const platform::IndexPath& indexPath) const;
    // An empty result stands for no document of that type. A found one is returned by value, so it
    // does not depend on the list afterwards.
    std::optional<GetIdentityImageModel> getIdentityImgInArrayWithType(qint64 type) const;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    // The message, the result and the record list are each optional, so test them before reading.
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    RequestParams params() const;

    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    qint64 m_docMaIdentify = 0;
    QList<GetIdentityImageModel> m_identityImageList;
    QList<QStringList> m_array;
    // Turns null by itself when the table is destroyed, so tableView() can return null but not a
    // dangling pointer.
    QPointer<platform::TableView> m_tableView;
};
