/*
 * Builds the main UI and joins screens that do not create each other directly. A screen class
 * holds a maker, a function that creates the next screen from the values it is given, and the
 * connect calls here fill those makers in. tabBar() sets them before it creates the tab bar, and
 * build() puts that bar into the drawer container. The makers belong to the classes and not to
 * single screens, so they outlast a main UI until they are replaced or removeScreenMakers()
 * empties them.
 */
#include "App/MainUI.h"

#include "Controllers/Audit/ReviewDetailsViC.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Chat/ChatListViewController.h"
#include "Controllers/Chat/ChatViewController.h"
#include "Controllers/Clinic/AddDoctorVC.h"
#include "Controllers/Clinic/ClinicManagerVC.h"
#include "Controllers/Clinic/ClinicPreviewViewController.h"
#include "Controllers/Clinic/DoctorManagerVC.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/ManagerLeftVC.h"
#include "Controllers/Clinic/QRVCloudClinicVc.h"
#include "Controllers/Friends/AddFriendsVC.h"
#include "Controllers/Groups/ChatOpening.h"
#include "Controllers/MessageCenter/MessageCenterVC.h"
#include "Controllers/News/NewsViewController.h"
#include "Controllers/Orders/List/OrderViewController.h"
#include "Controllers/Orders/List/PageNViewController.h"
#include "Controllers/PersonInfo/PersonInfoViewController.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Services/AddServerController.h"
#include "Controllers/Services/ChangeCostViewController.h"
#include "Controllers/Services/CustomServiceVC.h"
#include "Controllers/Services/DivideIntoViewController.h"
#include "Controllers/Services/ModifyPriceVC.h"
#include "Controllers/Services/OrderDiagnoseViewController.h"
#include "Controllers/Services/ReferralServerVC.h"
#include "Controllers/Services/ServerDiscribViewController.h"
#include "Controllers/Services/ServiceTime.h"
#include "Controllers/Services/ServiceViewController.h"
#include "Controllers/Services/VideoServerVC.h"
#include "Controllers/Wallet/MyWalletViewController.h"
#include "Controllers/Wallet/QRVMyProfitVc.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

void MainUI::installScreenMakers()
{
    // A paid picture and text consultation is answered in the chat with its patient.
    PageNViewController::setScreenMaker(PageNViewController::RowTarget::Chat, [](const OrderModel& order, int) {
        auto* chat = new ChatViewController(order.user.easemobusername, false);
        // Without a stored doctor the chat still opens, only without the doctor's information.
        if (const std::shared_ptr<DoctorInfoModel> doctor = AccountTool::doctorInfo())
            chat->setDoctorInfo(*doctor);
        chat->setNavTitle(order.user.realname);
        chat->setOrderModel(order);
        return chat;
    });
    AddFriendsVC::setChatScreenMaker([](const FriendChatOpening& opening) {
        auto* chat = new ChatViewController(opening.chatter, false);
        chat->setSenderAvatar(opening.senderAvatar);
        chat->setSenderNickName(opening.senderNickName);
        chat->setNavTitle(opening.navTitle);
        return chat;
    });
    GroupsChatOpening::setMaker([](const QString& chatter, int conversationType) -> platform::ViewController* {
        return new ChatViewController(chatter, conversationType);
    });
    // The opening's title, doctor, avatar and nickname are optional. A setter is called only for a
    // value that is there, so for the others the chat keeps what it starts with.
    ChatListViewController::setChatScreenMaker([](const ChatListChatOpening& opening) {
        // An entry opened as a group passes a fixed `true` and leaves its conversation type
        // unused; any other entry passes the type it carries.
        auto* chat = opening.openedAsGroup ? new ChatViewController(opening.chatter, true)
                                           : new ChatViewController(opening.chatter, opening.conversationType);
        if (opening.navTitle)
            chat->setNavTitle(*opening.navTitle);
        if (opening.doctorInfo)
            chat->setDoctorInfo(*opening.doctorInfo);
        if (opening.senderAvatar)
            chat->setSenderAvatar(*opening.senderAvatar);
        if (opening.senderNickName)
            chat->setSenderNickName(*opening.senderNickName);
        return chat;
    });
    ChatListViewController::setNewsScreenMaker([] { return new NewsViewController; });
    ChatListViewController::setMessageCenterMaker([] { return new MessageCenterVC; });
}

// Each kind of service has its own page, but all four get the service and `onOffBlock` from the
// row. The referral page takes neither the doctor nor the clinic. The editors that these pages
// open are connected at the end, so a caller of this method needs no second call for them.
void MainUI::connectServicePages()
{
    using Input = ServiceViewController::PageInput;
    ServiceViewController::setScreenMaker(ServiceKind::Page::OrderDiagnose, [](const Input& input) {
        auto* page = new OrderDiagnoseViewController;
        page->setDocServiceModel(input.service);
        page->setBeforedocInfoModel(input.docInfo);
        page->setClinicModel(input.clinicModel);
        page->setOnOffBlock(input.onOffBlock);
        return page;
    });
    ServiceViewController::setScreenMaker(ServiceKind::Page::Custom, [](const Input& input) {
        auto* page = new CustomServiceVC;
        page->setDocServiceModel(input.service);
        page->setBeforedocInfoModel(input.docInfo);
        page->setClinicModel(input.clinicModel);
        page->setOnOffBlock(input.onOffBlock);
        return page;
    });
    ServiceViewController::setScreenMaker(ServiceKind::Page::Video, [](const Input& input) {
        auto* page = new VideoServerVC;
        page->setDocSevListModel(input.service);
        page->setDocInfo(input.docInfo);
        page->setClinicModel(input.clinicModel);
        page->setOnOffBlock(input.onOffBlock);
        return page;
    });
    ServiceViewController::setScreenMaker(ServiceKind::Page::Referral, [](const Input& input) {
        auto* page = new ReferralServerVC;
        page->setDocSevListModel(input.service);
        page->setOnOffBlock(input.onOffBlock);
        return page;
    });
    connectServiceEditors();
}

void MainUI::connectServiceEditors()
{
    using Editor = ServicePage::Editor;
    // Covers the editors that need nothing but the service. `make` is copied into the stored
    // maker, as the maker runs long after this method has returned. The cast gives every maker the
    // same return type, whichever screen `make` creates.
    const auto connect = [](Editor editor, auto make) {
        ServicePage::setEditorMaker(editor, [make](const ServicePage::EditorInput& input) {
            auto* screen = make();
            screen->setDocServiceModel(input.service);
            return static_cast<platform::ViewController*>(screen);
        });
    };
    connect(Editor::Price, [] { return new ChangeCostViewController; });
    connect(Editor::PriceAndUnit, [] { return new ModifyPriceVC; });
    connect(Editor::Time, [] { return new ServiceTime; });
    connect(Editor::Description, [] { return new ServerDiscribViewController; });
    // The audit screen serves clinics, services and doctors alike. The kind set here decides which
    // record it reads and sends, so it has to match the model set below it. The flag chooses the
    // texts it shows, and the appointment type decides how much of the service must be filled in
    // before it can be submitted.
    ServicePage::setEditorMaker(Editor::Audit, [](const ServicePage::EditorInput& input) {
        auto* screen = new ReviewDetailsViC;
        screen->setIsFlags(QString::fromLatin1(ReviewDetailsViC::kServiceKind));
        screen->setFlag(input.flag);
        screen->setAppointType(input.appointType);
        screen->setDocServiceModel(input.service);
        return static_cast<platform::ViewController*>(screen);
    });
    // Set apart from the simple editors because this screen also takes the doctor and the clinic.
    ServicePage::setEditorMaker(Editor::Divide, [](const ServicePage::EditorInput& input) {
        auto* screen = new DivideIntoViewController;
        screen->setDocServiceModel(input.service);
        screen->setBeforeDoctorInfoModel(input.doctor);
        screen->setClinicModel(input.clinic);
        return static_cast<platform::ViewController*>(screen);
    });
}

void MainUI::connectWalletPages()
{
    // The balance is handed over as it is when the row is opened; the wallet screen gets no link
    // back to the profile tab through this call.
    ProfileViewController::setWalletScreenMaker([](double balance) {
        auto* wallet = new MyWalletViewController;
        wallet->setBalance(balance);
        return wallet;
    });
    ProfileViewController::setProfitScreenMaker([] { return new QRVMyProfitVc; });
}

void MainUI::connectPersonInfo()
{
    // Either record may be absent, and each is set only when present. The page gets a new copy in
    // a shared pointer of its own, so replacing fields of that record there leaves the caller's
    // untouched. The page opened from the doctor's management screen differs: it is handed the
    // caller's shared record.
    ProfileViewController::setPersonInfoScreenMaker(
        [](const std::optional<DoctorInfoModel>& doctor, const std::optional<ManagerinfoModel>& manager) {
            auto* page = new PersonInfoViewController;
            if (doctor)
                page->setDocInfoModel(std::make_shared<DoctorInfoModel>(*doctor));
            if (manager)
                page->setMangerInfoModel(std::make_shared<ManagerinfoModel>(*manager));
            return static_cast<platform::ViewController*>(page);
        });
}

void MainUI::connectClinicPage()
{
    // The clinic travels as a shared pointer, so the page and the clinic tab work on one record.
    // Moving the parameter only saves a reference count, since the caller keeps its own pointer.
    QRVCloudClinicVc::setClinicPageMaker(
        [](std::shared_ptr<ClinicModel> clinic, const QList<DoctorInfoModel>& doctors) {
            auto* page = new ClinicPreviewViewController;
            page->setClinicModel(std::move(clinic));
            page->setDocArray(doctors);
            return static_cast<platform::ViewController*>(page);
        });
    ClinicPreviewViewController::setManagersPageMaker(
        [](std::shared_ptr<ClinicModel> clinic) -> platform::ViewController* {
            return new ClinicManagerVC(std::move(clinic));
        });
}

// Must stay in step with the connect methods: a maker added there needs a line here, or it
// survives the main UI it was made for. An empty function is stored in place of each one.
void MainUI::removeScreenMakers()
{
    PageNViewController::setScreenMaker(PageNViewController::RowTarget::Chat, {});
    AddFriendsVC::setChatScreenMaker({});
    GroupsChatOpening::setMaker({});
    ChatListViewController::setChatScreenMaker({});
    ChatListViewController::setNewsScreenMaker({});
    ChatListViewController::setMessageCenterMaker({});
    // The same four pages as in connectServicePages(); a new kind of page has to be added in both
    // places.
    for (const ServiceKind::Page page : { ServiceKind::Page::OrderDiagnose, ServiceKind::Page::Custom,
             ServiceKind::Page::Video, ServiceKind::Page::Referral })
        ServiceViewController::setScreenMaker(page, {});
    // The same six editors as in connectServiceEditors(), four from its helper and two set on
    // their own.
    for (const ServicePage::Editor editor :
        { ServicePage::Editor::Price, ServicePage::Editor::PriceAndUnit, ServicePage::Editor::Time,
            ServicePage::Editor::Description, ServicePage::Editor::Audit, ServicePage::Editor::Divide })
        ServicePage::setEditorMaker(editor, {});
    ProfileViewController::setWalletScreenMaker({});
    ProfileViewController::setProfitScreenMaker({});
    ProfileViewController::setPersonInfoScreenMaker({});
    QRVCloudClinicVc::setAddDoctorMaker({});
    QRVCloudClinicVc::setDoctorPageMaker({});
    QRVCloudClinicVc::setClinicPageMaker({});
    ClinicManagerVC::setAddManagerMaker({});
    DoctorManagerVC::setPersonInfoMaker({});
    DoctorManagerVC::setAddServerMaker({});
    ClinicPreviewViewController::setManagersPageMaker({});
}

BaseTabBarViewController* MainUI::tabBar()
{
    // Everything is connected before the bar exists, so no tab can have a row tapped while its
    // maker is missing. The service editors come with connectServicePages(). The order among these
    // calls does not matter, as each sets different makers.
    connectServicePages();
    connectWalletPages();
    connectPersonInfo();
    connectClinicMembership();
    connectClinicPage();
    installScreenMakers();
    // The bar calls back with the role, and only the third tab depends on it: services for a
    // doctor, the clinic for a manager. The casts give both sides of the conditional one pointer
    // type. The order of the list is the order of the tabs, and build() relies on the profile
    // being last.
    return new BaseTabBarViewController([](bool isDoctor) {
        platform::ViewController* third = isDoctor ? static_cast<platform::ViewController*>(new ServiceViewController)
                                                   : static_cast<platform::ViewController*>(new QRVCloudClinicVc);
        return QList<platform::ViewController*> { new ChatListViewController, new OrderViewController, third,
            new ProfileViewController };
    });
}

platform::DrawerController* MainUI::build(bool isDoctor, bool selectProfileTab)
{
    BaseTabBarViewController* tabs = tabBar();
    // Indexes count from 0, so with chats 0, orders 1, the role's tab 2 and the profile 3, this
    // selects the profile. A tab inserted before it would shift the number.
    if (selectProfileTab)
        tabs->selectBtnIndex(3);
    // The drawer goes by this method's argument, whereas the third tab goes by the role the tab
    // bar reports. A caller must pass the role that is stored, or the drawer and the tab would
    // belong to different roles.
    platform::ViewController* drawerScreen = isDoctor ? static_cast<platform::ViewController*>(new LeftViewController)
                                                      : static_cast<platform::ViewController*>(new ManagerLeftVC);
    auto* drawerStack = new platform::NavigationController(drawerScreen);
    auto* drawer = new platform::DrawerController(tabs, drawerStack);
    // The width is read once, at the time the drawer is built.
    drawer->setMaximumLeftDrawerWidth(platform::MainScreen::main().width());
    drawer->setOpenDrawerGestureModeMask(platform::DrawerController::OpenPanningNavigationBar);
    drawer->setCloseDrawerGestureModeMask(platform::DrawerController::CloseAll);
    return drawer;
}

void MainUI::connectClinicMembership()
{
    // A function that returns a maker: the outer call fixes the type, and the inner lambda, which
    // keeps a copy of it, runs each time a screen is wanted. One screen class can so invite a
    // doctor from the clinic tab and a manager from the managers list.
    const auto invitation = [](unsigned type) {
        return [type](std::shared_ptr<ClinicModel> clinic) -> platform::ViewController* {
            auto* screen = new AddDoctorVC;
            screen->setType(type);
            screen->setClinicModel(std::move(clinic));
            return screen;
        };
    };
    QRVCloudClinicVc::setAddDoctorMaker(invitation(AddDoctorVC::Doctor));
    ClinicManagerVC::setAddManagerMaker(invitation(AddDoctorVC::Manager));
    // The state decides nothing here; it is passed through to the page together with the shared
    // doctor and clinic.
    QRVCloudClinicVc::setDoctorPageMaker(
        [](qint64 state, std::shared_ptr<DoctorInfoModel> doctor, std::shared_ptr<ClinicModel> clinic) {
            return new DoctorManagerVC(state, std::move(doctor), std::move(clinic));
        });
    // The same page class as behind the profile tab's header, told apart by the identify value,
    // which is set before the record.
    DoctorManagerVC::setPersonInfoMaker([](std::shared_ptr<DoctorInfoModel> doctor) {
        auto* page = new PersonInfoViewController;
        page->setDocMaIdentify(DoctorManagerVC::kManagerIdentify);
        page->setDocInfoModel(std::move(doctor));
        return page;
    });
    DoctorManagerVC::setAddServerMaker([](const DoctorManagerVC::AddServerInput& input) {
        auto* page = new AddServerController;
        page->setDoctorID(input.doctorID);
        page->setClinicID(input.clinicID);
        page->setTag_2016(input.tag_2016);
        // Set only when the caller has a list, so that "no list" and "an empty list" stay
        // different for the page.
        if (input.beforeModelAry)
            page->setBeforeModelAry(*input.beforeModelAry);
        return page;
    });
}
