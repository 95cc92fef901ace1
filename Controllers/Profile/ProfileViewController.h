/*
 * Declares one screen object that is its own table data source, table delegate, alert delegate and
 * chat delegate, so row taps, alert answers, unread changes and request answers all come back to
 * it. The account state is held in two optional records, one for a doctor and one for a manager,
 * with m_isDoctor telling which kind the tab shows. Request answers enter through
 * onRequestFinished and are told apart by their tag. Screens of other areas are built by makers
 * handed in through static setters. BaseViewController has to stay the first base, because Qt's
 * moc needs the QObject side first.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Profile/ManagerHeaderView.h"
#include "Controllers/Profile/MyHeaderView.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Clinic/CooperationDivideModel.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

// A forward declaration is enough while this header only names label pointers; code that uses a
// label has to include QLabel itself.
class QLabel;

// The fourth tab, "账户": the doctor's or the manager's account, refreshed from the server at load,
// on pull and when other screens say the account changed; the entry to the account's screens, and
// the one-key switch between the doctor and the manager account of one phone.
class ProfileViewController final : public BaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate,
                                    public platform::AlertViewDelegate,
                                    public platform::ChatManagerDelegate {
    Q_OBJECT
public:
    // The constants declared with auto are plain char pointers, so comparing two of them compares
    // addresses, not text. Turn one into a QString or QLatin1String before matching it against a
    // request tag.
    static constexpr auto kJudgeTag = "userType";
    static constexpr auto kDoctorTag = "doctor";
    static constexpr auto kManagerTag = "manager";
    static constexpr auto kManagerCountTag = "managerMsgCount";
    static constexpr auto kCooperativeTag = "cooperative";
    static constexpr auto kLogOutTag = "logOutToken";
    // The Chinese texts are multi-byte, so they need QString::fromUtf8; QLatin1String would turn
    // each character into several wrong ones.
    static constexpr auto kOutOfHoursText = "当前不在服务时段，是否前往修改服务时段？";
    static constexpr auto kBannerText
        = "您尚未提交审核资料，审核通过后平台用户方可访问您的医生主页并购买相关健康服务。";
    static constexpr auto kToManagerTitle = "一键切换至云诊所管理员账号";
    static constexpr auto kToDoctorTitle = "一键切换至医生账号";
    static constexpr auto kSwitchingText = "正在切换账号...";
    static constexpr auto kSwitchedText = "切换成功";
    static constexpr auto kSwitchFailedText = "切换失败";
    // Alerts share the one didDismissWithButtonIndex below, so these numbers have to stay
    // different for it to tell which alert was answered.
    static constexpr int kSwitchAlertTag = 100;
    static constexpr int kLogOutAlertTag = 200;
    static constexpr int kRowHeight = 44;
    static constexpr int kBannerHeight = 74;
    static constexpr qint64 kSwitchHudMs = 1000;
    // The notifications that make the tab refresh its account.
    static const QStringList& refreshNotifications();

    explicit ProfileViewController(QWidget* parent = nullptr);
    ~ProfileViewController() override;

    bool isDoctorTab() const { return m_isDoctor; }
    // The record accessors return references to the live members. A later change of the account
    // shows through them, so copy the record if one state of it has to be kept.
    const std::optional<DoctorInfoModel>& docModel() const { return m_docModel; }
    const std::optional<ManagerinfoModel>& managerModel() const { return m_managerModel; }
    const QList<CooperationDivideModel>& proCountAry() const { return m_proCountAry; }
    quint64 unreadMessage() const { return m_unreadMessage; }
    bool loginEM() const { return m_loginEM; }
    // The widget accessors return what the QPointer members hold: null until the widget is made
    // and null again once it is destroyed. They hand over no ownership.
    platform::Button* changeLogin() const { return m_changeLogin; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    MyHeaderView* myHeaderView() const { return m_myHeaderView; }
    ManagerHeaderView* managerHeaderView() const { return m_managerHeaderView; }

    void headerRereshing();
    void changeDocInfo();
    void changeMangerInfo();
    void showKDWalert();
    void setupUnreadMessageCount();

    // The account switch.
    void changeLoginClick();
    void changeUserTypeLogin();
    void netNOConnect();
    // The HUD helpers are static and touch no controller state, so they can still be called from a
    // callback that runs after the controller has gone.
    static void showHUD();
    static void hideHUDWithSuccess();
    static void hideHUDWithFail();

    // Operations of the tab that no screen of the app calls.
    void seclectRowAtIndexPath(const platform::IndexPath& indexPath);
    void quitLoginClick();
    void loginHX();
    void LogoffHX();
    void remotePush();
    void showNotificationWithMessage(const platform::MessagingMessage& message);
    static QString ToHex(qint64 number);
    // The wallet (given the balance shown on its row) and the income screens live in their own area;
    // App/ connects them.
    using WalletScreenMaker = std::function<platform::ViewController*(double balance)>;
    using ProfitScreenMaker = std::function<platform::ViewController*()>;
    // A maker set here serves every instance of the controller, not one. Calling an empty
    // std::function throws std::bad_function_call, so a maker has to be in place before its screen
    // is opened, and whatever it captures has to live as long as it does.
    static void setWalletScreenMaker(WalletScreenMaker maker);
    static void setProfitScreenMaker(ProfitScreenMaker maker);
    // The information page of the tab's account (a doctor's or a manager's record), opened by the
    // header; it lives in its own area.
    using PersonInfoScreenMaker = std::function<platform::ViewController*(
        const std::optional<DoctorInfoModel>& doctor, const std::optional<ManagerinfoModel>& manager)>;
    // This maker receives both records as optionals and has to cope with an empty one. They come
    // by reference, so the page should copy what it keeps.
    static void setPersonInfoScreenMaker(PersonInfoScreenMaker maker);
    void openPersonInfo();
    QLabel* money();
    QLabel* messageLab();
    QLabel* proCountLab();

    // Answers to different requests arrive here, with only the tag to separate them. The message,
    // the result and the list are optionals, so each needs a test before it is read.
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    // Rows are known only by section and row number, so the cells built here, the row counts and
    // the tap handlers have to agree on the order of rows.
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void didDismissWithButtonIndex(platform::AlertView* alertView, int buttonIndex) override;
    void didUnreadMessagesCountChanged() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The type stays incomplete in this header. That works with shared_ptr, which takes its
    // deleter when the object is created, where the full type is known.
    struct SwitchRun;
    void selectDoctorRow(const platform::IndexPath& indexPath);
    void selectManagerRow(const platform::IndexPath& indexPath);
    // Takes the same optional object that onRequestFinished receives, so an answer without a body
    // can be passed straight in.
    void showSwitchButton(const std::optional<QJsonObject>& result);
    bool showsBanner() const;
    void push(platform::ViewController* screen, bool hidesBottomBar);

    // Starts as true, so isDoctorTab() reports a doctor until the account kind has been set.
    bool m_isDoctor = true;
    bool m_observing = false;
    bool m_loginEM = false;
    // Both records start empty, which means "not loaded" rather than "blank record". Reading
    // through an empty optional is undefined behaviour.
    std::optional<DoctorInfoModel> m_docModel;
    std::optional<ManagerinfoModel> m_managerModel;
    QList<CooperationDivideModel> m_proCountAry;
    // Unsigned: taking more from it than it holds would wrap to a huge count instead of going
    // below zero.
    quint64 m_unreadMessage = 0;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<QWidget> m_switchHolder;
    QPointer<platform::Button> m_changeLogin;
    QPointer<MyHeaderView> m_myHeaderView;
    QPointer<ManagerHeaderView> m_managerHeaderView;
    QPointer<QLabel> m_money;
    QPointer<QLabel> m_messageLab;
    QPointer<QLabel> m_proCountLab;
    // Shared ownership lets a callback that holds a copy keep the run's state alive, even if this
    // pointer is reset or the controller is destroyed.
    std::shared_ptr<SwitchRun> m_switch;
};
