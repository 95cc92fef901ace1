#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Platform/ui/TableView.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <memory>
#include <optional>

// A doctor's information page ("医生信息"): the record with its audit state, the entry to each
// field's editor, the avatar, the certification overview, the preview, sharing and the audit
// submission. For a signed-in manager it is the manager's own page ("个人中心").
class PersonInfoViewController final : public BaseViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate,
                                       public CustomActionSheetDelegate {
    Q_OBJECT
public:
    // A clinic manager looking at one of the clinic's doctors.
    static constexpr qint64 kManagerIdentify = 52273751;
    static constexpr auto kDoctorTag = "doctor";
    static constexpr auto kDoctorTitle = "医生信息";
    static constexpr auto kManagerTitle = "个人中心";
    static constexpr auto kUnsetText = "未设置";
    static constexpr auto kSetText = "已设置";
    static constexpr auto kApprovedText
        = "您的资料审核通过,无法修改,欲修改资料请点击医生信息界面最下方的“提交审核”按钮,申请修改资料";
    static constexpr auto kAvatarLockedText = "您已完成认证，当前无法修改";
    static constexpr auto kShareRefusedText = "医生信息未审核通过，无法分享";
    static constexpr auto kShareRowRefusedText = "审核通过前无法分享";
    static constexpr auto kFooterNote = "您的信息在审核通过后才会对外公开，在用户端才能被搜索到。";
    static constexpr auto kShareText = "这是我的医生主页,欢迎大家关注并推荐给其他好友! 查看详情:%1【ziz】";
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 130;
    static constexpr int kAvatarSide = 100;
    static constexpr qint64 kLowerHudMs = 1500;
    static constexpr qint64 kApproved = 15;
    static constexpr qint64 kChangeInReview = 20;

    // How the audit row shows a state, and the state it hands to the submission screen.
    struct AuditLook {
        QString text;
        QColor color;
        qint64 handedOn;
    };
    static AuditLook auditLook(qint64 publish);
    // A value of the doctor table: "未设置" for an empty text (and for "null" where the server sends it).
    static QString shownText(const QString& value, bool nullIsUnset);

    explicit PersonInfoViewController(QWidget* parent = nullptr);
    ~PersonInfoViewController() override;

    void setDocMaIdentify(qint64 identify) { m_docMaIdentify = identify; }
    qint64 docMaIdentify() const { return m_docMaIdentify; }
    // The opener's record: the page shows and hands on this object until an answer replaces it.
    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    void setMangerInfoModel(const std::shared_ptr<ManagerinfoModel>& record) { m_mangerInfoModel = record; }
    std::shared_ptr<ManagerinfoModel> mangerInfoModel() const { return m_mangerInfoModel; }

    bool isDoctorView() const { return m_doctorView; }
    platform::TableView* tableView() const { return m_tableView; }
    QLabel* avatarView() const { return m_avatar; }
    CustomActionSheet* shareSheet() const { return m_sheet; }

    // The row's title and value as the doctor table shows them.
    QString rowTitle(const platform::IndexPath& indexPath) const;
    QString rowValue(const platform::IndexPath& indexPath) const;
    // The doctor's page on the API host, with the clinic of the orders or clinic tab when one is chosen.
    QString previewUrl() const;
    QString shareText() const;

    void avatarTapped();
    void preview();
    void share();
    void showMbHudWithInfoDown(const QString& text);
    // The first of the page's certification documents of the type; the page itself never fills them.
    std::optional<GetIdentityImageModel> getIdentityImgInArrayWithType(qint64 type) const;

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
    void buildTable(int height);
    QWidget* makeHeader(const QString& address, const QString& placeholder);
    void observe();
    void avatarChanged(const QVariantMap& info);
    bool refusedWhenApproved();
    void pushScreen(platform::ViewController* screen);
    void selectDoctorRow(const platform::IndexPath& indexPath);

    qint64 m_docMaIdentify = 0;
    bool m_doctorView = true;
    bool m_observing = false;
    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    std::shared_ptr<ManagerinfoModel> m_mangerInfoModel;
    QList<GetIdentityImageModel> m_identityImageList;
    QPointer<platform::TableView> m_tableView;
    QPointer<QLabel> m_avatar;
    QPointer<CustomActionSheet> m_sheet;
};
