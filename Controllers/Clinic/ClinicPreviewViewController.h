#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/TableView.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

// The manager's page of one clinic ("诊所管理"): the avatar and the record, the entry to each field's
// editor behind the audit locks, the preview of the clinic's public page, sharing it, and the audit
// submission. The avatar is saved with the whole record once the upload screen announces it.
class ClinicPreviewViewController final : public BaseViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate,
                                          public CustomActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "诊所管理";
    static constexpr auto kCellIdentifier = "ClinicPreViewTableViewCell";
    static constexpr auto kReloadTag = "NotificationIdentity";
    static constexpr auto kChangeTag = "change";
    static constexpr auto kUnsetText = "未设置";
    static constexpr auto kSetText = "已设置";
    static constexpr auto kApprovedText
        = "您的资料审核通过,无法修改,欲修改资料请点击诊所信息界面最下方的“提交审核”按钮,"
          "申请修改资料";
    static constexpr auto kUnderReviewText = "您的资料正在审核中，当前无法修改";
    static constexpr auto kChangeUnderReviewText = "申请修改资料审核中，当前无法修改";
    static constexpr auto kShareRefusedText = "当前诊所未审核通过，无法分享";
    static constexpr auto kShareRowRefusedText = "审核通过前无法分享";
    static constexpr auto kSaveFailedText = "网络过慢，请稍候重试";
    static constexpr auto kFooterNote = "您的信息在审核通过后才会对外公开，在用户端才能被搜索到。";
    static constexpr auto kSubmitQuestion = "您确认要提交审核吗？提交后除诊所简介，其他资料将无法再次修改";
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 140;
    static constexpr int kAvatarSide = 100;
    static constexpr int kFooterHeight = 100;
    static constexpr qint64 kLowerHudMs = 1000;

    // The clinic's managers list belongs to its own screen, which installs its maker here; without a
    // maker the managers row opens nothing.
    using ManagersPageMaker = std::function<platform::ViewController*(std::shared_ptr<ClinicModel>)>;
    static void setManagersPageMaker(ManagersPageMaker maker);

    // How the audit row shows a state; none for a state outside the audit table.
    struct AuditLook {
        QString text;
        QColor color;
    };
    static std::optional<AuditLook> auditLook(qint64 publish);
    static bool maySharePublish(qint64 publish);

    explicit ClinicPreviewViewController(QWidget* parent = nullptr);
    ~ClinicPreviewViewController() override;

    void setClinicModel(const std::shared_ptr<ClinicModel>& record) { m_clinicModel = record; }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }
    void setDocArray(const QList<DoctorInfoModel>& doctors);
    const QList<std::shared_ptr<DoctorInfoModel>>& docArray() const { return m_docArray; }

    platform::TableView* tableView() const { return m_tableView; }
    QLabel* avatarView() const { return m_avatar; }
    CustomActionSheet* shareSheet() const { return m_sheet; }

    QString rowTitle(const platform::IndexPath& indexPath) const;
    QString rowValue(const platform::IndexPath& indexPath) const;
    QString previewUrl() const;
    QString shareText() const;

    void NotificationIdentity();
    void imageChange();
    void previewBtnClick();
    void shareClick();
    // The record's own submission, offered beside the audit screen: checks the record, asks, and sends
    // it for review.
    void change();
    void showMbHudWithInfoDown(const QString& text);

    void choseAtIndex(int index) override;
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
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void observe();
    void refreshData(const BaseInfoPtr& object);
    void changeClinic(const QJsonObject& answer);
    void headImageChange(const QVariantMap& info);
    // Shows the refusal of a locked phone row or avatar; false when the record may be changed.
    bool refusedByAudit(bool avatar);
    void selectRecordRow(int row);
    void pushScreen(platform::ViewController* screen, bool hideTabBar = false);
    void reloadTable();
    ClinicModel recordCopy() const;

    std::shared_ptr<ClinicModel> m_clinicModel;
    QList<std::shared_ptr<DoctorInfoModel>> m_docArray;
    bool m_observing = false;
    QPointer<platform::TableView> m_tableView;
    QPointer<QLabel> m_avatar;
    QPointer<CustomActionSheet> m_sheet;
};
