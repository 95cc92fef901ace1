/*
 * Runs the account tab for a doctor or a manager, the role being read once in viewDidLoad.
 * Requests go out from headerRereshing and the quieter change methods; onRequestFinished sorts the
 * answers by tag into m_docModel, m_managerModel or the switch button and reloads the table, whose
 * callbacks read those models. Row taps push the matching screens. The account switch logs in
 * under the other role in a chain of callbacks, and a shared SwitchRun decides whether each one
 * may still act or must put the old session back.
 */
#include "Controllers/Profile/ProfileViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/FansVC.h"
#include "Controllers/Profile/KDWHelpToSetUpVC.h"
#include "Controllers/Profile/KDWOnLineVC.h"
#include "Controllers/Profile/KDWSwitchToPushVC.h"
#include "Controllers/Profile/ManagerHeaderView.h"
#include "Controllers/Profile/MyHeaderView.h"
#include "Controllers/Profile/QRVOnlineStateTimeVC.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Dialogs/QRVHud.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Platform/Keychain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/LocalNotifications.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AccountTool.h"

#include <QJsonValue>
#include <QTimeZone>

namespace profile_view_detail {

// Room for the switch button: 20 above, 44 for the button and 20 below.
constexpr int kSwitchHolderHeight = 84;
constexpr int kDetailX = 130;
constexpr int kIndicatorSpace = 38;

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

std::optional<QVariant> storedToken()
{
    return AccountTool::token();
}

} // namespace profile_view_detail

// One run of the account switch. Its callbacks hold it, not the tab: a completed switch replaces the
// tab, and a failed one must still ignore what answers late.
struct ProfileViewController::SwitchRun {
    // True from the start of a run until it succeeds, fails or the connection is lost. Whoever
    // ends the run clears it first, and later callbacks test it before they act.
    bool running = false;
    // The session as it was before the login, for putSessionBack when the run does not succeed.
    AccountTool::SessionSnapshot before;
};

// Names of the events after which the tab loads its data again; viewWillAppear adds one observer
// for each.
const QStringList& ProfileViewController::refreshNotifications()
{
    static const QStringList names { QStringLiteral("changedClinicInfo"), QStringLiteral("changeAvatar"),
        QStringLiteral("mentionSuccess"), QStringLiteral("k_Notyfication_Partner_Coorperation"),
        QStringLiteral("changeDocInfo") };
    return names;
}

// An idle run is made at once, so m_switch is never null and netNOConnect can test it before a
// switch was ever started.
ProfileViewController::ProfileViewController(QWidget* parent)
    : BaseViewController(parent)
    , m_switch(std::make_shared<SwitchRun>())
{
}

ProfileViewController::~ProfileViewController()
{
    // The observers capture a bare this, so they must be gone before the object is. The kit is
    // asked for only if it is registered, as a manager's tab may never have needed it.
    platform::Services::notifications().removeObserver(this);
    if (platform::Services::has<platform::MessagingKit>())
        platform::Services::get<platform::MessagingKit>().removeDelegate(this);
}

void ProfileViewController::viewDidLoad()
{
    namespace d = profile_view_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("账户"));
    // Later code branches on this copy, not on AccountTool, so the rows keep matching the models
    // loaded here even while a switch is changing the stored session.
    m_isDoctor = AccountTool::isDoctor();
    const int w = platform::MainScreen::main().width();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, w, platform::MainScreen::main().height() - 49 - 64);
    m_tableView->registerCell(QStringLiteral("cell"),
        [] { return new ClinicPreViewTableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("cell")); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_switchHolder = new QWidget;
    m_switchHolder->resize(w, d::kSwitchHolderHeight);
    m_tableView->setTableFooterView(m_switchHolder);
    if (m_isDoctor) {
        platform::MessagingKit& kit = platform::Services::get<platform::MessagingKit>();
        // Removing first keeps this screen from being listed twice if it was already a delegate.
        kit.removeDelegate(this);
        kit.addDelegate(this);
        AccountTool::loginHX();
    } else {
        m_proCountAry.clear();
    }
    // The first load starts before m_header exists, which is why onRequestFinished tests m_header
    // for null.
    headerRereshing();
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_header = new platform::RefreshHeader(m_tableView, [this] { headerRereshing(); });
}

void ProfileViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    showTabbar();
    if (platform::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    // This method runs each time the tab appears, but the observers must be added only once, or
    // one event would start several reloads. They stay until the destructor, so events also count
    // while another screen is on top.
    if (!m_observing) {
        m_observing = true;
        for (const QString& name : refreshNotifications())
            platform::Services::notifications().addObserver(
                name, this, [this](const platform::Notification&) { headerRereshing(); });
        platform::Services::notifications().addObserver(
            K_NET_NOCONNECT, this, [this](const platform::Notification&) { netNOConnect(); });
    }
    if (m_isDoctor)
        changeDocInfo();
    else
        changeMangerInfo();
    // Clamped before the cast, because a stored −1 would turn into a huge unsigned count.
    m_unreadMessage
        = quint64(std::max<qint64>(0, platform::Services::defaults().integerForKey(QStringLiteral("unread"))));
}

void ProfileViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // More than one screen on the stack means that another was pushed over this one; on a mere
    // change of tab the stack holds one and the bar stays.
    if (platform::NavigationController* nav = navigationController(); nav && nav->viewControllers().size() > 1)
        hideTabbar();
}

// Full reload, used for the first load, the pull to refresh and the observed events. The requests
// are independent, and onRequestFinished handles their answers in whatever order they arrive.
void ProfileViewController::headerRereshing()
{
    const RequestParams params { { "access_token", profile_view_detail::storedToken() } };
    post(kJudgeTag, endpoint::user::judge, nullptr, params);
    if (m_isDoctor)
        post(kDoctorTag, endpoint::doctor::info, RecordClass::of<DoctorInfoModel>(), params);
    else
        post(kManagerTag, endpoint::manager::info, RecordClass::of<ManagerinfoModel>(), params);
    post(kCooperativeTag, endpoint::cooperative::list, RecordClass::of<CooperationDivideModel>(), params);
}

// Sent with the same tag as the full load, so the answer replaces the whole m_docModel.
void ProfileViewController::changeDocInfo()
{
    postWithNoHud(kDoctorTag, endpoint::doctor::info, RecordClass::of<DoctorInfoModel>(),
        { { "access_token", profile_view_detail::storedToken() } });
}

// Has a tag of its own, so onRequestFinished takes only informationcount from the answer and
// leaves the rest of m_managerModel alone.
void ProfileViewController::changeMangerInfo()
{
    postWithNoHud(kManagerCountTag, endpoint::manager::info, RecordClass::of<ManagerinfoModel>(),
        { { "access_token", profile_view_detail::storedToken() } });
}

// Receives every answer of this screen and picks the branch by tag. A failed profile request keeps
// the model already held and shows the server's message if there is one. The table is reloaded and
// the refresh ended whatever the tag or status, so an error cannot leave the refresh header
// turning.
void ProfileViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    const bool ok = status == 200;
    if (tag == QLatin1String(kDoctorTag) || tag == QLatin1String(kManagerTag)) {
        if (ok) {
            if (tag == QLatin1String(kDoctorTag)) {
                if (auto doctor = record_cast<DoctorInfoModel>(response)) {
                    // Only this and the manager's branch open the table:
                    // numberOfSectionsInTableView gives 0 until a profile record has arrived.
                    setIsRequestBack(true);
                    m_docModel = *doctor;
                }
            } else if (auto manager = record_cast<ManagerinfoModel>(response)) {
                setIsRequestBack(true);
                m_managerModel = *manager;
            }
        } else if (msg && !msg->isEmpty()) {
            showMbHudWithInfo(*msg);
        }
    } else if (tag == QLatin1String(kManagerCountTag)) {
        // Read from the raw JSON, not the record. An answer without a data object, or one that
        // comes before the manager's model, changes nothing; toVariant().toInt() accepts a number
        // or a numeric string and gives 0 for a missing field.
        const QJsonValue data = result ? result->value(QStringLiteral("data")) : QJsonValue();
        if (ok && data.isObject() && m_managerModel)
            m_managerModel->informationcount
                = data.toObject().value(QStringLiteral("informationcount")).toVariant().toInt();
    } else if (tag == QLatin1String(kJudgeTag)) {
        if (ok)
            showSwitchButton(result);
    } else if (tag == QLatin1String(kCooperativeTag)) {
        // Emptied first so that a repeated refresh replaces the rows instead of adding to them; an
        // answer without a list leaves it empty.
        m_proCountAry.clear();
        for (const auto& row : records_cast<CooperationDivideModel>(dataList.value_or(RecordList())))
            m_proCountAry.append(*row);
    }
    if (m_tableView)
        m_tableView->reloadData();
    if (m_header)
        m_header->endRefreshing();
}

// Shows the switch button only if the user also holds the other role: a doctor's tab looks at the
// "manager" field, a manager's at "doctor".
void ProfileViewController::showSwitchButton(const std::optional<QJsonObject>& result)
{
    namespace d = profile_view_detail;
    const QJsonObject data = result.value_or(QJsonObject()).value(QStringLiteral("data")).toObject();
    const QJsonValue other = data.value(m_isDoctor ? QStringLiteral("manager") : QStringLiteral("doctor"));
    // Compared as text, so the number 1 and the string "1" both count, while a missing field
    // becomes an empty string and does not.
    const bool holdsOther = other.toVariant().toString() == QLatin1String("1");
    // The button is made the first time it is needed; after that it is only shown or hidden, so
    // its click is connected once.
    if (!m_changeLogin) {
        if (!holdsOther)
            return;
        m_changeLogin = textButton(m_switchHolder, QStringLiteral("一键切换"), ProfileStyle::kChangeLogin,
            QRect(10, 20, platform::MainScreen::main().width() - 20, 44));
        connect(m_changeLogin, &QAbstractButton::clicked, this, [this] { changeLoginClick(); });
    }
    // changeLoginClick puts this title into its question, so the two always name the same
    // direction.
    m_changeLogin->setTitle(QString::fromUtf8(m_isDoctor ? kToManagerTitle : kToDoctorTitle));
    m_changeLogin->setVisible(holdsOther);
    Q_UNUSED(d::kSwitchHolderHeight);
}

// Publish state 0 is the one MyHeaderView labels as not yet submitted for audit. Without a model
// there is no banner.
bool ProfileViewController::showsBanner() const
{
    return m_docModel && m_docModel->publish == 0;
}

// These counts must agree with numberOfRowsInSection, cellForRowAtIndexPath and the two select
// methods, which all address rows by section and row number.
int ProfileViewController::numberOfSectionsInTableView(platform::TableView*)
{
    if (!isRequestBack())
        return 0;
    return m_isDoctor ? 4 : 2;
}

int ProfileViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    if (m_isDoctor) {
        // Doctor: three service rows, two money rows, then fans and settings with one each. A
        // section out of range gets no rows.
        static constexpr int rows[] = { 3, 2, 1, 1 };
        return section >= 0 && section < 4 ? rows[section] : 0;
    }
    return section == 0 ? 2 : section == 1 ? 1 : 0;
}

// Sets up a reused cell, so whatever an earlier row may have changed is reset first: title colour
// and width, detail text, visibility and frame. The role and the index then choose the texts. A
// row without a value hides its detail label, which is why it is made visible again here.
platform::TableViewCell* ProfileViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    namespace d = profile_view_detail;
    auto* cell = tableView->dequeue<ClinicPreViewTableViewCell>(QStringLiteral("cell"), indexPath);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    QLabel* title = cell->titleL();
    QLabel* detail = cell->stateLab();
    setTextColor(title, Palette::kDark);
    title->resize(m_isDoctor ? 110 : 100, title->height());
    detail->setText({});
    detail->setVisible(true);
    // The value ends where the disclosure indicator begins.
    const int w = platform::MainScreen::main().width();
    // With a screen 375 wide the label takes 375 − 130 − 38 = 207 and ends at 337, leaving 38 for
    // the indicator.
    detail->setGeometry(d::kDetailX, 0, w - d::kDetailX - d::kIndicatorSpace, kRowHeight);
    auto setDetail = [detail](const QString& text, const QColor& color) {
        detail->setText(text);
        setTextColor(detail, color);
    };
    const int s = indexPath.section;
    const int r = indexPath.row;
    if (m_isDoctor) {
        // An empty model stands in when none is loaded, so the code below needs no null checks.
        const DoctorInfoModel doc = m_docModel.value_or(DoctorInfoModel());
        if (s == 0 && r == 0) {
            title->setText(QStringLiteral("服务状态"));
            // Only 0, 1 and 2 have a text; with another value the detail stays empty from the
            // reset above.
            if (doc.im_online == 0)
                setDetail(QStringLiteral("非服务时段"), Palette::kQuietGrey);
            else if (doc.im_online == 1)
                setDetail(QStringLiteral("正在服务"), AppStyle::kGreen);
            else if (doc.im_online == 2)
                setDetail(QStringLiteral("忙碌(暂不提供服务)"), Palette::kAccentOrange);
        } else if (s == 0 && r == 1) {
            title->setText(QStringLiteral("服务时段"));
            if (doc.isset_imtime == 0)
                setDetail(QStringLiteral("未设置"), Palette::kLightGrey);
            else if (doc.isset_imtime == 1)
                setDetail(QStringLiteral("已设置"), Palette::kLightGrey);
        } else if (s == 0) {
            title->setText(QStringLiteral("接诊推送通知"));
            // push_on counts the other way round from what its name suggests: 0 is on and anything
            // else off.
            setDetail(doc.push_on == 0 ? QStringLiteral("开启") : QStringLiteral("关闭"), Palette::kLightGrey);
        } else if (s == 1 && r == 0) {
            title->setText(QStringLiteral("我的钱包"));
            // Two decimals in every case: 12.5 becomes "12.50元".
            setDetail(QString::asprintf("%.2f元", doc.balance), Palette::kAccentOrange);
        } else if (s == 1) {
            title->setText(QStringLiteral("我的收益"));
            detail->setVisible(false);
        } else if (s == 2) {
            title->setText(QStringLiteral("我的粉丝"));
            setDetail(QString::number(doc.vermicelli), Palette::kLightGrey);
        } else {
            title->setText(QStringLiteral("设置与帮助"));
            detail->setVisible(false);
        }
    } else {
        const ManagerinfoModel manager = m_managerModel.value_or(ManagerinfoModel());
        if (s == 0 && r == 0) {
            title->setText(QStringLiteral("我的钱包"));
            setDetail(QString::asprintf("%.2f元", manager.balance), Palette::kAccentOrange);
        } else if (s == 0) {
            title->setText(QStringLiteral("我的收益"));
            detail->setVisible(false);
        } else {
            title->setText(QStringLiteral("设置与帮助"));
            detail->setVisible(false);
        }
    }
    return cell;
}

int ProfileViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

// Must give the height of the view that viewForHeaderInSection returns for the same section. Both
// cards are 115 high, so MyHeaderView's constant serves either role; both methods ask showsBanner,
// so the banner and its height come and go together.
int ProfileViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    if (section == 0)
        return MyHeaderView::kHeight;
    if (m_isDoctor && section == 1 && showsBanner())
        return kBannerHeight;
    return 10;
}

int ProfileViewController::heightForFooterInSection(platform::TableView*, int)
{
    // The table's own least footer height stands for the hundredth of a point.
    return 0;
}

// Makes a new view on each call and fills it from the current model, so reloadData is enough to
// bring new data into the card. Other sections get no view, just the plain gap from
// heightForHeaderInSection.
QWidget* ProfileViewController::viewForHeaderInSection(platform::TableView*, int section)
{
    if (section == 0) {
        QWidget* header = nullptr;
        if (m_isDoctor) {
            auto* view = new MyHeaderView;
            if (m_docModel)
                view->setDocInfoModel(*m_docModel);
            // Points at the latest card; a later call replaces it.
            m_myHeaderView = view;
            header = view;
        } else {
            auto* view = new ManagerHeaderView;
            if (m_managerModel)
                view->setMangerInfoModle(*m_managerModel);
            m_managerHeaderView = view;
            header = view;
        }
        platform::onTap(header, this, [this] { openPersonInfo(); });
        return header;
    }
    if (m_isDoctor && section == 1 && showsBanner()) {
        const int w = platform::MainScreen::main().width();
        auto* view = new QWidget;
        view->resize(w, kBannerHeight);
        auto* label = new InsetsLabel(QRect(10, 10, w - 20, 54), QMarginsF(10, 5, 10, 5), view);
        label->setObjectName(QStringLiteral("auditBanner"));
        label->setWordWrap(true);
        label->setFont(AppStyle::systemFont(14));
        setTextColor(label, Palette::kAccentOrange);
        label->setText(QString::fromUtf8(kBannerText));
        LayerBorder::apply(label, 1, Palette::kAccentOrange);
        return view;
    }
    return nullptr;
}

void ProfileViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (m_isDoctor)
        selectDoctorRow(indexPath);
    else
        selectManagerRow(indexPath);
}

// Takes over a newly made screen. Without a navigation controller nobody would show or own it, so
// it is deleted. The bottom-bar flag has to be set before the push, which reads it.
void ProfileViewController::push(platform::ViewController* screen, bool hidesBottomBar)
{
    platform::NavigationController* nav = navigationController();
    if (!nav) {
        screen->deleteLater();
        return;
    }
    if (hidesBottomBar)
        screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

namespace profile_view_detail {

// Holds a factory set from outside, so this code can open the wallet without knowing its class. It
// is empty until setWalletScreenMaker is called, and calling an empty std::function throws, so
// callers test it first. The makers for the profit and person screens work the same way.
ProfileViewController::WalletScreenMaker& walletScreenMaker()
{
    static ProfileViewController::WalletScreenMaker maker;
    return maker;
}

ProfileViewController::ProfitScreenMaker& profitScreenMaker()
{
    static ProfileViewController::ProfitScreenMaker maker;
    return maker;
}

} // namespace profile_view_detail

void ProfileViewController::setWalletScreenMaker(WalletScreenMaker maker)
{
    profile_view_detail::walletScreenMaker() = std::move(maker);
}

void ProfileViewController::setProfitScreenMaker(ProfitScreenMaker maker)
{
    profile_view_detail::profitScreenMaker() = std::move(maker);
}

namespace profile_view_detail {

ProfileViewController::PersonInfoScreenMaker& personInfoScreenMaker()
{
    static ProfileViewController::PersonInfoScreenMaker maker;
    return maker;
}

} // namespace profile_view_detail

void ProfileViewController::setPersonInfoScreenMaker(PersonInfoScreenMaker maker)
{
    profile_view_detail::personInfoScreenMaker() = std::move(maker);
}

// Passes the model of the current role and nullopt for the other. The model may itself still be
// empty if nothing has been loaded. Without a maker the tap does nothing.
void ProfileViewController::openPersonInfo()
{
    if (!profile_view_detail::personInfoScreenMaker())
        return;
    if (m_isDoctor)
        push(profile_view_detail::personInfoScreenMaker()(m_docModel, std::nullopt), false);
    else
        push(profile_view_detail::personInfoScreenMaker()(std::nullopt, m_managerModel), false);
}

// Follows the order of rows laid down in cellForRowAtIndexPath. Rows that need the doctor's record
// do nothing until it is there, and the wallet and profit rows do nothing without their makers.
void ProfileViewController::selectDoctorRow(const platform::IndexPath& indexPath)
{
    namespace d = profile_view_detail;
    // Outside the service hours there is no state to choose, so the alert offers the time-slot
    // screen instead of the list.
    if (indexPath.section == 0 && indexPath.row == 0 && m_docModel && m_docModel->im_online == 0)
        showKDWalert();
    else if (indexPath.section == 0 && indexPath.row == 0 && m_docModel) {
        auto* state = new KDWOnLineVC;
        // im_online becomes a row: 1 marks row 0 and 2 marks row 1.
        state->setOnLineState(qint64(m_docModel->im_online) - 1);
        push(state, false);
    } else if (indexPath.section == 0 && indexPath.row == 1)
        push(new QRVOnlineStateTimeVC, true);
    else if (indexPath.section == 0 && indexPath.row == 2 && m_docModel) {
        auto* pushSwitch = new KDWSwitchToPushVC;
        // No conversion here, since push_on is already the row number.
        pushSwitch->setSwitchState(quint64(m_docModel->push_on));
        push(pushSwitch, false);
    } else if (indexPath.section == 1 && indexPath.row == 0 && d::walletScreenMaker())
        push(d::walletScreenMaker()(m_docModel ? m_docModel->balance : 0), true);
    else if (indexPath.section == 1 && indexPath.row == 1 && d::profitScreenMaker())
        push(d::profitScreenMaker()(), true);
    else if (indexPath.section == 2)
        push(new FansVC, true);
    else if (indexPath.section == 3)
        push(new KDWHelpToSetUpVC, true);
}

// The manager has no service or fans sections, so money is section 0 and settings section 1,
// against 1 and 3 for a doctor.
void ProfileViewController::selectManagerRow(const platform::IndexPath& indexPath)
{
    namespace d = profile_view_detail;
    if (indexPath.section == 0 && indexPath.row == 0 && d::walletScreenMaker())
        push(d::walletScreenMaker()(m_managerModel ? m_managerModel->balance : 0), true);
    else if (indexPath.section == 0 && indexPath.row == 1 && d::profitScreenMaker())
        push(d::profitScreenMaker()(), true);
    else if (indexPath.section == 1)
        push(new KDWHelpToSetUpVC, true);
}

void ProfileViewController::seclectRowAtIndexPath(const platform::IndexPath& indexPath)
{
    if (m_tableView)
        m_tableView->deselectRowAtIndexPath(indexPath, true);
    selectDoctorRow(indexPath);
    m_unreadMessage = 0;
}

void ProfileViewController::showKDWalert()
{
    // The alert can outlive this screen, so its callback holds a QPointer, which turns null when
    // the screen is deleted.
    const QPointer<ProfileViewController> weakSelf(this);
    platform::AlertView* alert = platform::AlertView::show(QString(), QString::fromUtf8(kOutOfHoursText),
        QStringLiteral("取消"), { QStringLiteral("前往") }, [weakSelf](int index) {
            // Index 0 is the cancel button and 1 the one that goes on to the time slots.
            if (weakSelf && index == 1)
                weakSelf->push(new QRVOnlineStateTimeVC, true);
        });
    alert->setObjectName(QStringLiteral("outOfHoursAlert"));
}

void ProfileViewController::didUnreadMessagesCountChanged()
{
    setupUnreadMessageCount();
}

// Reads the unread count of the doctor's group chat and stores it under "unread", from where
// viewWillAppear takes it the next time. Without a doctor's record the group name is unknown and
// nothing changes.
void ProfileViewController::setupUnreadMessageCount()
{
    if (!m_docModel)
        return;
    const platform::MessagingConversation conversation
        = platform::Services::get<platform::MessagingKit>().conversationForChatter(
            m_docModel->easemobgroupname, platform::MessagingConversationType::GroupChat, true);
    m_unreadMessage = quint64(std::max(0, conversation.unreadMessagesCount));
    platform::Services::defaults().setObject(QStringLiteral("unread"), qint64(m_unreadMessage));
    platform::Services::defaults().synchronize();
    // Section 2 exists only in a doctor's loaded table. With 2 sections for a manager, or 0 before
    // the first answer, reloading that row would address one that is not there.
    if (m_tableView && m_tableView->numberOfSections() > 2)
        m_tableView->reloadRowsAtIndexPaths({ platform::IndexPath::indexPathForRow(0, 2) });
}

// ---- The account switch.

void ProfileViewController::changeLoginClick()
{
    if (!m_changeLogin)
        return;
    auto* alert = new platform::AlertView(QString(), QStringLiteral("确定要%1吗?").arg(m_changeLogin->title()), this,
        QString(), { QStringLiteral("取消"), QStringLiteral("确定") });
    // The answer comes back through didDismissWithButtonIndex, which knows the alert by this tag.
    alert->setTag(kSwitchAlertTag);
    alert->show();
}

// Serves both alerts of this screen. In each of them index 1 is the confirming button, although
// one passes its cancel text as a cancel button and the other as the first of two plain ones.
void ProfileViewController::didDismissWithButtonIndex(platform::AlertView* alertView, int buttonIndex)
{
    if (alertView->tag() == kSwitchAlertTag && buttonIndex == 1)
        changeUserTypeLogin();
    else if (alertView->tag() == kLogOutAlertTag && buttonIndex == 1)
        postWithNoHud(
            kLogOutTag, endpoint::user::logout, nullptr, { { "access_token", profile_view_detail::storedToken() } });
}

// Puts up the shared HUD as a text without a dimmed background. It has no time limit here, so each
// way out of a switch must reach endSwitchHud to take it down.
void ProfileViewController::showHUD()
{
    QRVHud* hud = QRVHud::sharedQRVHud();
    if (!hud)
        return;
    hud->addTo(hud->parentWidget());
    hud->setDimBackground(false);
    hud->setYOffset(int(platform::MainScreen::main().height() * 0.5 - 85));
    hud->setLabelFont(AppStyle::systemFont(17));
    hud->setLabelText(QString::fromUtf8(kSwitchingText));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setMode(platform::ProgressHud::Mode::Text);
    hud->show(true);
}

namespace profile_view_detail {
// Swaps the text for the outcome and hides the HUD after kSwitchHudMs, so the user has time to
// read it. It is shown and raised again because succeed has just called showMainView, which may
// have put other widgets over it.
void endSwitchHud(const char* text)
{
    QRVHud* hud = QRVHud::sharedQRVHud();
    if (!hud)
        return;
    hud->setLabelText(QString::fromUtf8(text));
    hud->show(true);
    hud->raise();
    hud->hide(true, ProfileViewController::kSwitchHudMs);
}
} // namespace profile_view_detail

void ProfileViewController::hideHUDWithSuccess()
{
    profile_view_detail::endSwitchHud(kSwitchedText);
}

void ProfileViewController::hideHUDWithFail()
{
    profile_view_detail::endSwitchHud(kSwitchFailedText);
}

// Ends a running switch when the connection is lost; with none running the notification is
// ignored. The flag is cleared before the session goes back, so an answer that still arrives finds
// the run ended.
void ProfileViewController::netNOConnect()
{
    if (!m_switch->running)
        return;
    m_switch->running = false;
    AccountTool::putSessionBack(m_switch->before);
    hideHUDWithFail();
}

// Logs in under the other role with the stored credentials. The steps run in a chain: token, user
// info and, for a manager, the clinic list; only then is the main view replaced. Each step first
// asks ended, and a failure at any of them restores the session kept at the start.
void ProfileViewController::changeUserTypeLogin()
{
    namespace d = profile_view_detail;
    // A second confirmation during a run must not start another, or it would keep the
    // half-switched session as the one to go back to.
    if (m_switch->running)
        return;
    platform::UserDefaults& defaults = platform::Services::defaults();
    // The mere presence of the key counts, not its value; it chooses which pair of name and
    // password is used.
    const bool trial = defaults.contains(d::key(SessionKeys::isTY));
    const QString user = defaults.stringForKey(d::key(trial ? SessionKeys::TYName : SessionKeys::name));
    // A missing password becomes an empty string and the login is still tried, so the refusal
    // arrives through the usual failure path.
    const QString password = platform::Services::keychain()
                                 .read(d::key(trial ? SessionKeys::TYPwd : SessionKeys::psw))
                                 .value_or(QString());
    // Fixed before the session changes, because isDoctor is read from the state that this run is
    // about to alter.
    const bool toDoctor = !AccountTool::isDoctor();

    // Each run has its own state: answers to an earlier, ended run find theirs no longer running.
    m_switch = std::make_shared<SwitchRun>();
    m_switch->running = true;
    // Has to come before the login, whose answer overwrites the token and the role.
    m_switch->before = AccountTool::keepSessionAside();
    showHUD();

    // The callbacks copy this pointer instead of reading m_switch, which a later run replaces and
    // which goes away with the tab.
    const std::shared_ptr<SwitchRun> run = m_switch;
    // A late answer of an ended run may have stored the other role's record meanwhile; the session
    // goes back to what it was before the run.
    auto ended = [run] {
        // False means that the run is alive and the caller may go on; true means that the session
        // is already restored and the caller must simply return.
        if (run->running)
            return false;
        AccountTool::putSessionBack(run->before);
        return true;
    };
    // Tests the flag itself, so it takes effect once per run. That is why the transport error
    // handler can call it directly, without asking ended.
    auto fail = [run] {
        if (!run->running)
            return;
        run->running = false;
        AccountTool::putSessionBack(run->before);
        hideHUDWithFail();
    };
    auto succeed = [run, toDoctor] {
        // Cleared before the view changes, so that a connection lost afterwards no longer rolls
        // back a finished switch.
        run->running = false;
        AccountTool::showMainView(true, toDoctor);
        hideHUDWithSuccess();
    };
    AccountTool::accountWithUserName(
        user, password, toDoctor,
        [run, toDoctor, ended, fail, succeed](const accessToken& token) {
            if (ended())
                return;
            // An answer without a token counts as a refused login, although the request itself
            // went through.
            if (token.access_token.isEmpty()) {
                fail();
                return;
            }
            // From here the stored session belongs to the other role while the run is still open,
            // so every later way out must end in succeed or in putSessionBack.
            AccountTool::saveAccessToken(token);
            platform::Services::defaults().setObject(
                SessionKeys::personType, QString::fromLatin1(toDoctor ? SessionKeys::doctor : SessionKeys::manager));
            platform::Services::defaults().synchronize();
            // Both callbacks are empty: the chain does not wait for the device id and goes on even
            // if that upload fails.
            AccountTool::upLoadDeviceIDSuccess({}, {});
            AccountTool::loadUserInfoIsDoc(
                toDoctor,
                [toDoctor, ended, fail, succeed] {
                    if (ended())
                        return;
                    // A doctor needs nothing more; a manager's clinic list has to be loaded before
                    // the main view may show.
                    if (toDoctor) {
                        succeed();
                        return;
                    }
                    AccountTool::selectClinicMangerListSuccess(
                        [ended, succeed] {
                            if (ended())
                                return;
                            // Its outcome is ignored as well, so a failed log entry cannot undo
                            // the switch.
                            AccountTool::loginLog(std::nullopt, {}, {});
                            succeed();
                        },
                        [ended, fail] {
                            if (!ended())
                                fail();
                        });
                },
                [ended, fail] {
                    if (!ended())
                        fail();
                });
        },
        [fail](const TransportError&) { fail(); });
}

// ---- Operations no screen calls.

void ProfileViewController::quitLoginClick()
{
    auto* alert = new platform::AlertView(
        QString(), QStringLiteral("您确定要退出登录？"), this, QStringLiteral("取消"), { QStringLiteral("确定") });
    // Tells didDismissWithButtonIndex to send the logout request when the user confirms.
    alert->setTag(kLogOutAlertTag);
    alert->show();
}

// Logs in to the messaging service with the doctor's stored account. Without a doctor's record
// both credentials are empty and the login is still attempted, so the outcome is recorded in
// either case.
void ProfileViewController::loginHX()
{
    const std::shared_ptr<DoctorInfoModel> doctor = AccountTool::doctorInfo();
    const QString user = doctor ? doctor->easemobusername : QString();
    const QString password = doctor ? doctor->easemobpassword : QString();
    // The answer may come after the screen is gone. The defaults are written regardless, while
    // members are touched only if self is still there.
    QPointer<ProfileViewController> self(this);
    platform::Services::get<platform::MessagingKit>().login(
        user, password, [self](const auto& info, const std::optional<platform::MessagingError>& error) {
            platform::UserDefaults& defaults = platform::Services::defaults();
            bool loggedIn = info && !error;
            if (loggedIn)
                defaults.setObject(QStringLiteral("username"), info->username);
            // An operation already under way counts as logged in, but the username is not stored
            // and the push options are left alone, since this answer brings no account info.
            if (error && error->code == platform::kMessagingErrorOperationUnderWay)
                loggedIn = true;
            defaults.setObject(SessionKeys::loginEM, loggedIn);
            defaults.synchronize();
            if (self)
                self->m_loginEM = loggedIn;
            if (info && !error && self)
                self->remotePush();
        });
}

void ProfileViewController::LogoffHX()
{
    AccountTool::LogoffHX();
}

// Reads the current options, changes one field and writes them all back, so the other settings
// keep their values.
void ProfileViewController::remotePush()
{
    platform::MessagingKit& kit = platform::Services::get<platform::MessagingKit>();
    platform::MessagingPushOptions options = kit.pushOptions();
    options.displayStyle = 1;
    kit.updatePushOptions(options, {});
}

void ProfileViewController::showNotificationWithMessage(const platform::MessagingMessage& message)
{
    // Only the first body is used; value(0) gives a default one for an empty list, where at(0)
    // would be out of range.
    const platform::MessageBody body = message.bodies.value(0);
    QString text;
    switch (body.type) {
    case platform::MessageBodyType::Text:
        text = body.text;
        break;
    case platform::MessageBodyType::Image:
        text = LocalizedStrings::text("message.image");
        break;
    case platform::MessageBodyType::Video:
        text = LocalizedStrings::text("message.vidio");
        break;
    case platform::MessageBodyType::Location:
        text = LocalizedStrings::text("message.location");
        break;
    case platform::MessageBodyType::Voice:
        text = LocalizedStrings::text("message.voice");
        break;
    // Other kinds of message leave the text empty, and the notification then holds just the sender
    // part and the colon.
    default:
        break;
    }
    QString sender;
    // Only a group message names its sender: "Li" and "hello" give "Li:hello", while a single chat
    // gives ":hello".
    if (message.messageType == platform::MessagingConversationType::GroupChat)
        sender = message.ext.value(QStringLiteral("real_name")).toString();
    platform::LocalNotification notification;
    // Both values go into one arg() call, so a "%2" inside the sender's name is not taken for a
    // placeholder.
    notification.body = QStringLiteral("%1:%2").arg(sender, text);
    notification.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    notification.userInfo = { { QStringLiteral("hx"), QStringLiteral("hx") } };
    platform::Services::get<platform::LocalNotifications>().scheduleNow(notification);
}

QString ProfileViewController::ToHex(qint64 number)
{
    // Nine hexadecimal digits at most, the lowest ones.
    const quint64 low = quint64(number) & 0xFFFFFFFFFull;
    return QString::number(low, 16).toUpper();
}

// Made hidden on the first call and returned again on later ones; the screen is its parent and
// deletes it. messageLab and proCountLab follow the same pattern.
QLabel* ProfileViewController::money()
{
    if (!m_money) {
        m_money = new QLabel(this);
        m_money->hide();
    }
    return m_money;
}

QLabel* ProfileViewController::messageLab()
{
    if (!m_messageLab) {
        m_messageLab = new QLabel(this);
        m_messageLab->hide();
    }
    return m_messageLab;
}

QLabel* ProfileViewController::proCountLab()
{
    if (!m_proCountLab) {
        m_proCountLab = new QLabel(this);
        m_proCountLab->hide();
    }
    return m_proCountLab;
}
