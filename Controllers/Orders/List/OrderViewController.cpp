/*
 * Runs the orders home: it finds the current clinic, shows that clinic's orders in one tab per
 * order state, and offers a clinic button on the left and, for managers, a filter on the right.
 * Requests are told apart by tag in onRequestFinished; a clinic list goes on to takeClinicList,
 * which picks m_deFaultClinModel and builds the tabs or shows the empty state. Notifications can
 * replace the clinic from outside, even before the view is loaded, so their handlers test for
 * views first. The filter menu is a separate overlay that is a child of this view just while it is
 * on screen, which decides who deletes it.
 */
#include "Controllers/Orders/List/OrderViewController.h"

#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Login/KDWLoginVC.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Orders/List/PageNViewController.h"
#include "Controllers/Orders/List/QRVNavButton.h"
#include "Controllers/Orders/List/ViewFade.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Models/Base/CurrentRole.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/BindingState.h"
#include "Models/Orders/OrderListState.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Session/AccountTool.h"
#include "Session/KeyAchiveIDTool.h"

using platform::Services;

namespace {

// The result can be null, and callers rely on that: packup reads null as "no clinic chosen".
template <class T> std::shared_ptr<T> recordOf(const QVariant& value)
{
    return record_cast<T>(value.value<BaseInfoPtr>());
}

// The left button gets its dot from a sum of at least 1, so a single waiting item of one kind is
// enough.
int countsOf(const ClinicModel& c)
{
    return c.messagecount + c.ordercount + c.waitservicecount;
}

const auto kFirstTipTitle = "恭喜您已成功建立云诊所!";
const auto kFirstTipMessage = "您已成功开通云诊所，成为云诊所管理员。通过云诊所您可以:\n1.添加医生，组建医疗团队。\n2."
                              "管理医生和医生的服务。\n3.向用户推广您的云诊所。";
const auto kSecondTipTitle = "您已开通并绑定了自己的云诊所，可以在这里编辑自己的服务。";
const auto kThirdTipTitle = "您可以在这里一键切换至云诊所，组建并管理自己的医疗团队。";
const auto kTipButton = "我知道了";

} // namespace

// Observers are registered here and not in viewDidLoad, so a clinic chosen before the tab is first
// shown still arrives.
OrderViewController::OrderViewController(QWidget* parent)
    : BaseViewController(parent)
{
    auto& center = Services::notifications();
    center.addObserver(k_Notyfication_bandingSuccess, this, [this](const platform::Notification&) { showMessage(); });
    center.addObserver(k_Notyfication_Back_To_OrderList, this,
        [this](const platform::Notification& n) { backToOrder(n.object, n.userInfo); });
    center.addObserver(k_Notyfication_packup, this, [this](const platform::Notification& n) { packup(n.object); });
    center.addObserver(k_Notyfication_Screening, this,
        [this](const platform::Notification& n) { refreshTabMenu(recordOf<ScreeningModel>(n.object)); });
    // Drops the preview clinic id left by an earlier session; storePreviewClinic writes a new one
    // once a clinic is known.
    auto& defaults = Services::defaults();
    if (defaults.contains(K_PreView_ClincID)) {
        defaults.removeObjectForKey(K_PreView_ClincID);
        defaults.synchronize();
    }
}

OrderViewController::~OrderViewController()
{
    // The callbacks capture this, so they must be gone before the object is. A closed menu has no
    // parent and Qt would not delete it, hence the explicit delete; an open one is a child and
    // goes with this widget.
    Services::notifications().removeObserver(this);
    if (m_adminListCtrl && !m_adminListCtrl->parent())
        delete m_adminListCtrl;
}

bool OrderViewController::isDoctor() const
{
    return CurrentRole::personType() == QLatin1String(SessionKeys::doctor);
}

// Builds the views hidden, since it is not yet known whether tabs or the empty state will be
// needed. takeClinicList later shows one of them.
void OrderViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QSize screen = platform::MainScreen::main().bounds();
    const int w = screen.width();
    const int h = screen.height();

    m_slideView = new platform::SlideTabView(this);
    m_slideView->hide();
    m_lineView = new QWidget(this);
    fillBackground(m_lineView, Palette::kHairline);
    m_lineView->setGeometry(0, 0, w, 1);

    m_scrollBody = new platform::TableView(platform::TableView::Style::Plain, this);
    m_scrollBody->setBackgroundColor(AppStyle::kBackground);
    m_scrollBody->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    auto* body = new QWidget;
    // The body is one pixel taller than the height used below to centre the image.
    body->resize(w, h - BaseTabBarViewController::kBarHeight - 64 + 1);
    m_faceImgView = imageView(body, QStringLiteral("orders_empty"), QRect(0, 0, 150, 120));
    // Half of the 150 by 120 image is taken off each way, so its centre lies on the middle of the
    // free area.
    m_faceImgView->move(w / 2 - 75, (h - BaseTabBarViewController::kBarHeight - 64) / 2 - 60);
    m_createClincBtn
        = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kCreateClinicTitle));
    m_createClincBtn->setParent(body);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge before
    // the gap of 20.
    m_createClincBtn->move(m_createClincBtn->x(), m_faceImgView->geometry().bottom() + 1 + 20);
    connect(m_createClincBtn, &QAbstractButton::clicked, this, [this] { createClinicAction(); });
    m_scrollBody->setTableHeaderView(body);
    m_scrollBody->hide();

    // An empty list, not an absent one: redrawLeftButton returns early for a manager or a bound
    // doctor when there is no list.
    m_dataList = RecordList();

    // Without a token the setup ends here, before the refresh header and the bar buttons exist.
    // The views above are already made, so code that uses them later still finds them.
    if (!AccountTool::token()) {
        if (auto* nav = navigationController())
            nav->pushViewController(new KDWLoginVC, true);
        return;
    }
    setCustomLabP(QString::fromUtf8(kTitle));
    setSubViewExternNone();
    redrawLeftButton();
    if (!isDoctor())
        makeFilterButton();
    // Passing true matters for a doctor: it selects the kDocPreInvites tag, whose answer ends the
    // refresh. The answer to a quiet kPreInvite does not.
    m_header = new platform::RefreshHeader(m_scrollBody, [this] { sendClinicList(true); });
    m_header->beginRefreshing();
}

// A resize can come before viewDidLoad has made the views, so each is tested. The hairline is
// raised last to stay above the other two.
void OrderViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_slideView)
        m_slideView->setGeometry(rect());
    if (m_scrollBody)
        m_scrollBody->setGeometry(rect());
    if (m_lineView)
        m_lineView->raise();
}

void OrderViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    showTabbar();
    // The requests below send the token, so nothing is asked for without one.
    if (!AccountTool::token())
        return;
    // A doctor's quiet request just refreshes the list and the left button, while a manager's
    // answer goes through takeClinicList and may also choose a clinic or build the tabs.
    if (isDoctor())
        sendPreInvite();
    else
        sendClinicList(false);
}

void OrderViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Removes the binding notice alone. The observers for clinic and filter changes stay until
    // destruction, so those changes still arrive while another screen is in front.
    Services::notifications().removeObserver(this, k_Notyfication_bandingSuccess);
}

// Names the selected page alone, so the other tabs' pages are not reported as appearing with this
// view.
QList<platform::ViewController*> OrderViewController::childViewControllersForAppearance() const
{
    if (m_slideView)
        if (platform::ViewController* page = m_slideView->selectedViewController())
            return { page };
    return {};
}

// A doctor's invites are requested under two tags from the same endpoint: kDocPreInvites leads to
// takeClinicList, kPreInvite just to a redraw of the left button. For a manager withHud has no
// effect. This method and sendPreInvite call each other, but on opposite roles, so the calls end
// after one hop.
void OrderViewController::sendClinicList(bool withHud)
{
    const RequestParams params = valueKeys(AccountTool::token(), "access_token");
    if (isDoctor()) {
        if (withHud)
            post(kDocPreInvites, endpoint::doctor::invites, RecordClass::of<ClinicModel>(), params);
        else
            sendPreInvite();
        return;
    }
    postWithNoHud(kClinicList, endpoint::manager::clinicList, RecordClass::of<ClinicModel>(), params);
}

void OrderViewController::sendPreInvite()
{
    if (!isDoctor()) {
        sendClinicList(false);
        return;
    }
    postWithNoHud(kPreInvite, endpoint::doctor::invites, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void OrderViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kDocPreInvites) || tag == QLatin1String(kClinicList)) {
        takeClinicList(dataList, status);
        // Runs whatever the status was, so a failed request does not leave the refresh header
        // spinning.
        if (m_header)
            m_header->endRefreshing();
    } else if (tag == QLatin1String(kPreInvite)) {
        // The status is not looked at here. If the answer has no list, m_dataList becomes absent
        // and the button of a bound doctor stays as it was.
        m_dataList = dataList;
        redrawLeftButton();
    } else if (tag == QLatin1String(kScreening)) {
        // backToOrder may have dropped the menu between the request and this answer.
        if (m_adminListCtrl) {
            // An answer without a list leaves this empty, which clears the menu's entries.
            QList<ScreeningModel> entries;
            if (dataList)
                for (const auto& entry : records_cast<ScreeningModel>(*dataList))
                    entries.push_back(*entry);
            m_adminListCtrl->setArrayAdminList(entries);
            m_adminListCtrl->relayout();
            if (m_adminListCtrl->baseTableView())
                m_adminListCtrl->baseTableView()->reloadData();
        }
        if (m_header)
            m_header->endRefreshing();
    }
}

// Chooses the current clinic in order of preference: the archived one if it is in the list, then
// the one already set, then the first eligible row. Any status but 200 changes nothing, so a
// failed refresh keeps the clinic and tabs on screen.
void OrderViewController::takeClinicList(const std::optional<RecordList>& list, qint64 status)
{
    if (status != 200)
        return;
    if (!list || list->isEmpty()) {
        showEmptyState();
        return;
    }
    const bool doctor = isDoctor();
    m_dataList = list;
    const QList<std::shared_ptr<ClinicModel>> rows = records_cast<ClinicModel>(*list);
    const std::shared_ptr<ClinicModel> archived = KeyAchiveIDTool::getClinicModelIsDoctor(doctor);
    if (archived) {
        for (const auto& row : rows) {
            if (row->id != archived->id)
                continue;
            // Takes the row from the new list instead of the archived record, so the name and
            // state are those the server just sent.
            m_deFaultClinModel = row;
            if (!hasTabs()) {
                m_scrollBody->hide();
                buildTabs();
                storePreviewClinic();
            }
            redrawLeftButton();
            break;
        }
    }
    // A manager may use each row, a doctor just the bound ones. With A invited, B bound and
    // nothing archived or set, a doctor gets B although A comes first.
    QList<std::shared_ptr<ClinicModel>> eligible;
    for (const auto& row : rows)
        if (!doctor || row->state == BindingState::Bound)
            eligible.push_back(row);
    if (eligible.isEmpty()) {
        showEmptyState();
        return;
    }
    // A clinic set by a notification or an earlier answer is kept; the first eligible row merely
    // fills a gap.
    if (!m_deFaultClinModel) {
        m_deFaultClinModel = eligible.first();
        storePreviewClinic();
        redrawLeftButton();
    }
    // The clinic may be unchanged, but the counts in the new list can turn the dot on or off. With
    // an archived clinic found in the list, the button was redrawn above.
    if (!archived)
        redrawLeftButton();
    m_scrollBody->hide();
    // Tabs are built once; later answers leave them and the selected page alone.
    if (!hasTabs())
        buildTabs();
}

// Hides the create button for managers in two steps: at once from the stored role, then again when
// checkIsDoctor answers, in case the stored value is missing or old. The answer may come after
// this view is gone, hence the QPointer.
void OrderViewController::showEmptyState()
{
    if (Services::defaults().integerForKey(SessionKeys::k_isManager_role) == 1)
        m_createClincBtn->hide();
    m_scrollBody->show();
    m_scrollBody->raise();
    QPointer<OrderViewController> self(this);
    AccountTool::checkIsDoctor({}, [self](bool manager) {
        if (self && manager && self->m_createClincBtn)
            self->m_createClincBtn->hide();
    });
}

// The data source has to be set before the titles are handed over, because the slide view gets its
// pages from controllerAtIndex. m_pendingPage carries a page asked for before the tabs existed; it
// is used once and then reset, so a later build starts at the first tab.
void OrderViewController::buildTabs()
{
    m_slideView->setGeometry(rect());
    m_slideView->setTitleColor(kTabTitleColor);
    m_slideView->setSelectedTitleColor(AppStyle::kGreen);
    m_slideView->setTrackColor(AppStyle::kGreen);
    m_slideView->setTitleFontSize(17);
    m_slideView->setBarBottomSpacing(-1);
    m_slideView->setBaseViewController(this);
    m_slideView->setDataSource(this);
    m_slideView->show();
    QStringList titles;
    for (int state = OrderListState::New; state <= OrderListState::Ended; ++state)
        titles.push_back(OrderListState::title(state));
    m_slideView->buildTabs(titles, m_pendingPage);
    m_pendingPage = 0;
    if (m_lineView)
        m_lineView->raise();
}

void OrderViewController::storePreviewClinic()
{
    if (!m_deFaultClinModel)
        return;
    // A doctor's row is a binding that holds the clinic inside it, so the id comes from the inner
    // record; a manager's row is the clinic itself.
    const qint64 id = isDoctor() ? m_deFaultClinModel->clinic.id : m_deFaultClinModel->id;
    Services::defaults().setObject(K_PreView_ClincID, QString::number(id));
}

QWidget* OrderViewController::leftButton() const
{
    return const_cast<OrderViewController*>(this)->navigationItem()->leftBarButtonItem();
}

QWidget* OrderViewController::rightButton() const
{
    return const_cast<OrderViewController*>(this)->navigationItem()->rightBarButtonItem();
}

// Sets the left button's title from the current clinic and its dot from all rows of m_dataList, so
// news in another clinic shows too. Each loop sets a plain button per row and stops at the first
// row that needs a dot: with counts 0, 0, 2 the button is plain twice, then dotted. An empty list
// runs no loop and leaves the old button in place.
void OrderViewController::redrawLeftButton()
{
    const auto action = [this] { doLeftAc(); };
    const auto setButton = [this, &action](const QString& title, bool dot) {
        QWidget* button = dot
            ? static_cast<QWidget*>(Global::navBarLeftBtnBackWith(this, action, title, QString::fromLatin1(kDotImage)))
            : static_cast<QWidget*>(Global::barButtonByBackWith(this, action, title));
        navigationItem()->setLeftBarButtonItem(button);
    };
    if (isDoctor()) {
        // A doctor counts as having a clinic just when it is bound and named; otherwise the
        // unbound title below is used.
        if (m_deFaultClinModel && !m_deFaultClinModel->clinic.name.isEmpty()
            && m_deFaultClinModel->state == BindingState::Bound) {
            if (!m_dataList)
                return;
            const QString title = Global::clinicTitle(m_deFaultClinModel->clinic.name);
            for (const auto& row : records_cast<ClinicModel>(*m_dataList)) {
                if (row->state == BindingState::Invited || countsOf(*row) >= 1) {
                    setButton(title, true);
                    return;
                }
                setButton(title, false);
            }
            return;
        }
        // Set before the list is looked at, so an unbound doctor has a button even when no list
        // has arrived. Here an invitation alone brings the dot; counts do not.
        setButton(QString::fromUtf8(kUnboundTitle), false);
        if (m_dataList)
            for (const auto& row : records_cast<ClinicModel>(*m_dataList))
                if (row->state == BindingState::Invited) {
                    setButton(QString::fromUtf8(kUnboundTitle), true);
                    break;
                }
        return;
    }
    if (!m_dataList || !m_deFaultClinModel)
        return;
    const QString title = Global::clinicTitle(m_deFaultClinModel->name);
    for (const auto& clinic : records_cast<ClinicModel>(*m_dataList)) {
        if (countsOf(*clinic) >= 1) {
            setButton(title, true);
            return;
        }
        setButton(title, false);
    }
}

// Each call makes a new button with the "all" title, which is how backToOrder resets the filter
// caption after a clinic change.
void OrderViewController::makeFilterButton()
{
    auto* button = QRVNavButton::buttonWithTitle(QString::fromUtf8(kAllTitle), QStringLiteral("under_white"));
    button->setGeometry(0, 0, 100, 24);
    button->setTitleFont(AppStyle::systemFont(14));
    button->setTitleColor(Palette::kWhite);
    connect(button, &QAbstractButton::clicked, this, [this] { filtrate(); });
    navigationItem()->setRightBarButtonItem(button);
}

void OrderViewController::doLeftAc()
{
    if (platform::DrawerController* drawer = drawerController()) {
        drawer->setShowsShadow(false);
        drawer->toggleLeftDrawer(true);
    }
    // Does nothing when no menu is open; otherwise the filter would stay over the orders while the
    // drawer moves.
    hideAdminListCtrl();
}

// Blocks the tabs and the empty state during the menu's fades. A caller that passes false must see
// that true follows, which the fade callbacks in filtrate and hideAdminListCtrl do.
void OrderViewController::setTouches(bool enabled)
{
    m_touches = enabled;
    if (m_slideView)
        m_slideView->setEnabled(enabled);
    if (m_scrollBody)
        m_scrollBody->setEnabled(enabled);
}

// Toggles the filter menu. The menu is made on the first tap and kept, and its entries are
// requested on each tap, so it can open with the old entries and be refilled when the answer
// arrives.
void OrderViewController::filtrate()
{
    if (!m_adminListCtrl) {
        m_adminListCtrl = new AdminListCtrl;
        m_adminListCtrl->setDelegate(this);
        // Loads the view at once, before the request whose answer fills its table.
        m_adminListCtrl->loadViewIfNeeded();
    }
    const QVariant clinicId = Services::defaults().objectForKey(SessionKeys::clinic_ID);
    postWithNoHud(kScreening, endpoint::order::doctorList, RecordClass::of<ScreeningModel>(),
        valueKeys(AccountTool::token(), "access_token",
            clinicId.isValid() ? std::optional<QVariant>(clinicId) : std::nullopt, "clinic_id"));
    setTouches(false);
    // The second tap closes the menu; hideAdminListCtrl then turns touches back on when its fade
    // ends.
    if (m_adminListCtrl->isShown()) {
        hideAdminListCtrl();
        return;
    }
    QWidget* window = platform::OverlayHost::window();
    const QSize bounds = window ? window->size() : platform::MainScreen::main().bounds();
    // QWidget::setParent hides the widget and moves it to the parent's origin, so geometry and
    // show() have to follow it. The alpha goes to 0 before show(), or the menu would flash up in
    // full before fading in.
    m_adminListCtrl->setParent(this);
    m_adminListCtrl->setGeometry(QRect(QPoint(0, 0), bounds));
    ViewFade::setAlpha(m_adminListCtrl, 0);
    m_adminListCtrl->show();
    m_adminListCtrl->raise();
    // The menu takes no taps until the fade ends, so it cannot be dismissed halfway through.
    m_adminListCtrl->setEnabled(false);
    QPointer<OrderViewController> self(this);
    QPointer<AdminListCtrl> menu(m_adminListCtrl);
    ViewFade::animate(m_adminListCtrl, 1, AdminListCtrl::kFadeInMs, [self, menu] {
        if (self)
            self->setTouches(true);
        if (menu)
            menu->setEnabled(true);
    });
}

void OrderViewController::hideAdminListCtrl()
{
    if (!m_adminListCtrl || !m_adminListCtrl->isShown())
        return;
    setTouches(false);
    m_adminListCtrl->setEnabled(false);
    QPointer<OrderViewController> self(this);
    QPointer<AdminListCtrl> menu(m_adminListCtrl);
    // If this view is destroyed during the fade, the menu goes with it as a child, and both
    // pointers read null. Otherwise the menu is detached, which makes this class responsible for
    // deleting it.
    m_adminListCtrl->doDismissAdminListCtrl([self, menu] {
        if (self)
            self->setTouches(true);
        if (!menu)
            return;
        menu->setEnabled(true);
        menu->hide();
        menu->setParent(nullptr);
        // A menu dropped by a clinic change while it was closing goes now.
        if (!self || self->m_adminListCtrl != menu)
            menu->deleteLater();
    });
}

// Changes the caption alone; the choice itself arrives through k_Notyfication_Screening and
// refreshTabMenu.
void OrderViewController::callbackWithSelecteClassEmployeList(const ScreeningModel& model)
{
    if (auto* button = qobject_cast<LayoutButton*>(rightButton()))
        button->setTitle(model.name);
}

// Accepts two forms. A filled userInfo carries the clinic and maybe a page to open; without it the
// object is the clinic and the first tab is selected. Tab indexes are the order state minus 1, so
// ToServe opens index ToServe - 1.
void OrderViewController::backToOrder(const QVariant& object, const QVariantMap& userInfo)
{
    if (!userInfo.isEmpty()) {
        m_deFaultClinModel = recordOf<ClinicModel>(userInfo.value(QString::fromLatin1(BackToOrderList::model)));
        const bool toServe
            = userInfo.value(QString::fromLatin1(BackToOrderList::identify)).toInt() == BackToOrderList::kToServe;
        // With no tabs yet, the page is remembered for buildTabs.
        if (toServe && !hasTabs())
            m_pendingPage = OrderListState::ToServe - 1;
        if (toServe && m_slideView)
            m_slideView->setSelectedIndex(OrderListState::ToServe - 1);
    } else {
        m_deFaultClinModel = recordOf<ClinicModel>(object);
        m_pendingPage = 0;
        if (m_slideView)
            m_slideView->setSelectedIndex(0);
    }
    // A choice made before the tab was ever shown: its first appearance loads the lists (an answer
    // arriving now would find none of the tab's views).
    if (!isViewLoaded()) {
        storePreviewClinic();
        return;
    }
    sendClinicList(true);
    storePreviewClinic();
    if (!isDoctor())
        makeFilterButton();
    sendPreInvite();
    // The order matters: hideAdminListCtrl needs m_adminListCtrl, so the pointer is cleared after
    // it. A closed menu has no parent and is deleted here. One still fading out has this view as
    // parent and is left to the fade's callback, which sees that it is no longer the current menu.
    // The next tap on the filter builds a new one for the new clinic.
    hideAdminListCtrl();
    QPointer<AdminListCtrl> dropped = m_adminListCtrl;
    m_adminListCtrl = nullptr;
    if (dropped && !dropped->parent())
        dropped->deleteLater();
}

// A null clinic clears the current one, so the next list answer chooses again in takeClinicList.
// Before the view is loaded the choice is just stored, as viewDidLoad starts the loading.
void OrderViewController::packup(const QVariant& object)
{
    if (const auto clinic = recordOf<ClinicModel>(object)) {
        m_deFaultClinModel = clinic;
    } else {
        m_deFaultClinModel = nullptr;
        if (m_lineView)
            m_lineView->hide();
    }
    if (!isViewLoaded())
        return;
    sendClinicList(true);
}

void OrderViewController::createClinicAction()
{
    m_doctorInfo = AccountTool::doctorInfo();
    AgreementVC::pushForCreatingClinic(
        this, m_doctorInfo ? std::optional<QString>(m_doctorInfo->realname) : std::nullopt);
}

int OrderViewController::numberOfTabs(platform::SlideTabView*)
{
    return OrderListState::kCount;
}

// A page takes the clinic and filter as they are when it is made. The filter is passed on for
// managers alone, since doctors get no filter button.
platform::ViewController* OrderViewController::controllerAtIndex(platform::SlideTabView*, int index)
{
    auto* page = new PageNViewController(index);
    if (m_deFaultClinModel)
        page->setDeFaultClinModel(m_deFaultClinModel);
    if (!isDoctor() && m_screeningModel)
        page->setScreeningModel(m_screeningModel);
    return page;
}

// Starts a chain of three tips. The tag tells qrvAlertViewDidClickBtn which tip was closed, and
// the delegate is what brings the click back here.
void OrderViewController::showMessage()
{
    auto* tip = QRVAlertView::alertViewWithtitle(
        QString::fromUtf8(kFirstTipTitle), QString::fromUtf8(kFirstTipMessage), QString::fromUtf8(kTipButton));
    tip->setTag(kFirstTipTag);
    tip->setDelegate(this);
    tip->show();
}

void OrderViewController::selectRootTab(int index)
{
    // Without a BaseTabBarViewController above it the cast gives null and no tab is selected.
    if (auto* tabs = qobject_cast<BaseTabBarViewController*>(tabBarController()))
        tabs->selectBtnIndex(index);
}

// Closing the first tip selects root tab 2 and shows the second; closing that selects tab 3 and
// shows the third. The tab is switched first, so that each tip appears over the screen it speaks
// of.
void OrderViewController::qrvAlertViewDidClickBtn(QRVAlertView* alertView, int)
{
    if (alertView->tag() == kFirstTipTag) {
        selectRootTab(2);
        auto* tip
            = QRVAlertView::alertViewWithtitle(QString::fromUtf8(kSecondTipTitle), {}, QString::fromUtf8(kTipButton));
        tip->setTag(kSecondTipTag);
        tip->setDelegate(this);
        tip->show();
    } else if (alertView->tag() == kSecondTipTag) {
        selectRootTab(3);
        auto* tip
            = QRVAlertView::alertViewWithtitle(QString::fromUtf8(kThirdTipTitle), {}, QString::fromUtf8(kTipButton));
        // The last tip gets neither tag nor delegate, which ends the chain.
        tip->show();
    }
}
