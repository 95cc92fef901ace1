/*
 * Shows the profile tab to a doctor and to a manager against the fake server, then its header
 * view, the fans list and the settings screen. The fixture stores a token and role and registers
 * default answers; openTab() shows the tab and waits for its first load. A test then swaps an
 * answer, triggers a refresh and reads the models and cells. The role must be stored before the
 * screen is created, and an answer swapped before the call that requests it.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Profile/FansVC.h"
#include "Controllers/Profile/KDWHelpToSetUpVC.h"
#include "Controllers/Profile/ManagerHeaderView.h"
#include "Controllers/Profile/MyHeaderView.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/LocalNotifications.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"
#include "support/fakes/LocalNotificationsFake.h"
#include "support/fakes/MessagingKitFake.h"

#include <QJsonArray>

namespace profiletabtest {
namespace {

using platform::IndexPath;
using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

// Starts from a complete, approved doctor and lays the changes over it. Inserting an existing key
// replaces its value, so { "publish", 0 } turns 15 into 0 and leaves the other fields alone.
QJsonObject doctorRecord(const QJsonObject& changes = {})
{
    QJsonObject doctor { { "id", 101 }, { "realname", "李明" }, { "title", "主任医师" }, { "projects", "心血管内科" },
        { "hospital", "北京朝阳医院" }, { "publish", 15 }, { "im_online", 1 }, { "isset_imtime", 1 }, { "push_on", 0 },
        { "balance", 1288.5 }, { "vermicelli", 356 }, { "easemobgroupname", "fans_101" }, { "special_expert", 0 } };
    for (auto it = changes.begin(); it != changes.end(); ++it)
        doctor.insert(it.key(), it.value());
    return doctor;
}

// The tab is held by a QPointer, which turns null when the screen is deleted; one test relies on
// that to see it go.
class ProfileTabTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(SessionKeys::doctor);
        server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 0 } }));
        server().on("/api/doctor/info", Answer::envelope(doctorRecord()));
        server().on("/api/manager/info",
            Answer::envelope(QJsonObject { { "id", 201 }, { "realname", "王芳" }, { "mobile", "13800000002" },
                { "balance", 5620.25 }, { "informationcount", 2 } }));
        server().on("/api/cooperative/list", Answer::envelope(QJsonArray {}));
    }

    // Overwrites the same two stored keys, so a second call switches the role that SetUp chose.
    // Screens that already exist are not told.
    static void signIn(const char* role)
    {
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(role));
    }

    ProfileViewController* openTab()
    {
        tab = new ProfileViewController;
        nav = showInNavigation(tab);
        // Both conditions are needed: the record has been answered and the clinic list has been
        // requested. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(harness::waitUntil(
            [&] { return tab->isRequestBack() && server().requestsTo("/api/cooperative/list").size() >= 1; }));
        settle(600);
        return tab;
    }
    // Takes the section first and the row second, the reverse of indexPathForRow(). The result is
    // null when the row holds another kind of cell, so tests with doubtful rows check it.
    ClinicPreViewTableViewCell* cell(int section, int row)
    {
        return qobject_cast<ClinicPreViewTableViewCell*>(
            tab->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, section)));
    }
    // Takes the last visible alert as the top one, and gives null when none is showing.
    static platform::AlertView* topAlert()
    {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }

    QPointer<ProfileViewController> tab;
    BaseNaviViewController* nav = nullptr;
};

TEST_F(ProfileTabTest, LoadSendsTheThreeRequestsAndEachAppearanceTheRecordWithoutHud)
{
    // The record is held back by 300 ms, which leaves time to see the table without sections.
    Answer late = Answer::envelope(doctorRecord());
    late.delayMs = 300;
    server().on("/api/doctor/info", late);
    tab = new ProfileViewController;
    nav = showInNavigation(tab);
    EXPECT_EQ(tab->tableView()->numberOfSections(), 0) << "no sections before the first record";
    server().on("/api/doctor/info", Answer::envelope(doctorRecord()));
    ASSERT_TRUE(harness::waitUntil([&] { return tab->isRequestBack(); }));
    // A doctor's table has four sections as soon as the record is in.
    EXPECT_EQ(tab->tableView()->numberOfSections(), 4);
    for (const char* path : { "/api/user/judge", "/api/doctor/info", "/api/cooperative/list" })
        EXPECT_EQ(
            server().requestsTo(QString::fromLatin1(path)).value(0).field("access_token"), QStringLiteral("tok-1"))
            << path;
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    // Load refreshes in full, the first appearance asks for the record once more.
    EXPECT_EQ(server().requestsTo("/api/doctor/info").size(), 2);
    EXPECT_EQ(server().requestsTo("/api/user/judge").size(), 1);

    // Appearing three times, then each notification: exactly one full refresh each.
    for (int i = 0; i < 2; ++i) {
        nav->pushViewController(new BaseViewController, false);
        settle(400);
        nav->popViewController(false);
        settle(400);
    }
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    // Two pushes and pops make the tab appear twice more, so the record count goes from 2 to 4.
    // The role check stays at 1 because an appearance does not refresh in full.
    EXPECT_EQ(server().requestsTo("/api/doctor/info").size(), 4);
    EXPECT_EQ(server().requestsTo("/api/user/judge").size(), 1);
    int judges = 1;
    for (const QString& name : ProfileViewController::refreshNotifications()) {
        Services::notifications().post(name);
        ++judges;
        // The count is read only once the server is idle, so a notification that caused two full
        // refreshes would show up as one request too many.
        ASSERT_TRUE(harness::waitForServerIdle(server()));
        EXPECT_EQ(server().requestsTo("/api/user/judge").size(), judges) << name.toStdString();
    }
}

TEST_F(ProfileTabTest, DoctorRowsShowTheRecord)
{
    struct Case {
        QJsonObject record;
        int section;
        int row;
        QString text;
        QColor color;
    };
    const QColor grey(160, 160, 160);
    const QColor light(170, 170, 170);
    const QColor orange(255, 127, 0);
    // Each row changes one field of the record and names the cell that shows it. A push_on of 0
    // reads 开启 and 7 reads 关闭, an im_online of 3 has no text, and 1234.5 is shown with two
    // decimals.
    const Case cases[] = {
        { { { "im_online", 0 } }, 0, 0, "非服务时段", grey },
        { { { "im_online", 1 } }, 0, 0, "正在服务", AppStyle::kGreen },
        { { { "im_online", 2 } }, 0, 0, "忙碌(暂不提供服务)", orange },
        { { { "im_online", 3 } }, 0, 0, "", QColor() },
        { { { "isset_imtime", 0 } }, 0, 1, "未设置", light },
        { { { "push_on", 0 } }, 0, 2, "开启", light },
        { { { "push_on", 7 } }, 0, 2, "关闭", light },
        { { { "balance", 1234.5 } }, 1, 0, "1234.50元", orange },
        { { { "vermicelli", 356 } }, 2, 0, "356", light },
    };
    openTab();
    for (const Case& c : cases) {
        // The answer is replaced first, then changeDocInfo() fetches the record again on the same
        // open tab.
        server().on("/api/doctor/info", Answer::envelope(doctorRecord(c.record)));
        tab->changeDocInfo();
        ASSERT_TRUE(harness::waitForServerIdle(server()));
        settle(600);
        // The cell is looked up again after each refresh, as the table may have rebuilt its rows.
        ClinicPreViewTableViewCell* row = cell(c.section, c.row);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->stateLab()->text(), c.text) << c.text.toStdString();
        // An invalid colour in the table means that the colour is not checked; this is the row
        // with the empty text.
        if (c.color.isValid()) {
            EXPECT_EQ(row->stateLab()->palette().color(QPalette::WindowText), c.color) << c.text.toStdString();
        }
    }
    EXPECT_EQ(cell(3, 0)->titleL()->text(), QStringLiteral("设置与帮助"));
    EXPECT_FALSE(cell(1, 1)->stateLab()->isVisible());
}

TEST_F(ProfileTabTest, OutOfHoursAsksAndTheOtherRowsOpenTheirScreens)
{
    // An im_online of 0 is what makes the first row ask instead of opening its screen, and a
    // publish of 0 brings up the banner for the screenshot.
    server().on("/api/doctor/info", Answer::envelope(doctorRecord({ { "im_online", 0 }, { "publish", 0 } })));
    openTab();
    harness::screenshot(window, "profile-doctor-banner");
    harness::tap(cell(0, 0));
    settle(400);
    platform::AlertView* alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), QString::fromUtf8(ProfileViewController::kOutOfHoursText));
    harness::screenshot(window, "profile-out-of-hours");
    // Cancelling must open nothing, so the tab is still the only screen on the stack.
    harness::tap(alert->buttonAtIndex(alert->cancelButtonIndex()));
    settle(400);
    EXPECT_EQ(nav->viewControllers().size(), 1);

    harness::tap(cell(2, 0));
    settle(600);
    EXPECT_TRUE(qobject_cast<FansVC*>(nav->topViewController()));
    EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
    // The fans screen covers the tab and has to go before the next row can be tapped.
    nav->popViewController(false);
    settle(400);
    harness::tap(cell(3, 0));
    settle(600);
    EXPECT_TRUE(qobject_cast<KDWHelpToSetUpVC*>(nav->topViewController()));
}

TEST_F(ProfileTabTest, TheBannerStandsAboveTheWalletAtStateZeroOnly)
{
    openTab();
    // The standard record has publish 15, so the wallet section gets only its plain 10-pixel
    // header and no banner.
    EXPECT_EQ(tab->heightForHeaderInSection(tab->tableView(), 1), 10);
    EXPECT_FALSE(harness::findByName(tab, "auditBanner"));
    harness::screenshot(window, "profile-doctor");
    server().on("/api/doctor/info", Answer::envelope(doctorRecord({ { "publish", 0 } })));
    tab->headerRereshing();
    // Waits for the model to hold the new value and not just for a request, since the header
    // height depends on the record. The null check covers a tab without a model.
    ASSERT_TRUE(harness::waitUntil([&] { return tab->docModel() && tab->docModel()->publish == 0; }));
    settle(600);
    EXPECT_EQ(tab->heightForHeaderInSection(tab->tableView(), 1), ProfileViewController::kBannerHeight);
    QWidget* banner = harness::findByName(tab, "auditBanner");
    ASSERT_TRUE(banner);
    // The banner keeps 10 pixels clear at the left, right and top: 375 - 20 = 355 wide and 54
    // high.
    EXPECT_EQ(banner->geometry(), QRect(10, 10, 375 - 20, 54));
}

TEST_F(ProfileTabTest, AFailedRecordKeepsWhatWasShownAndSaysItsMessage)
{
    openTab();
    // The failure carries its own message, and that text is what the user must see.
    server().on("/api/doctor/info", Answer::envelope(QJsonValue::Undefined, 500, "服务器繁忙"));
    tab->headerRereshing();
    ASSERT_TRUE(harness::waitUntil([] { return harness::hintHudTexts().contains(QStringLiteral("服务器繁忙")); }));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    settle(100);
    // The earlier record stays in the model and on screen, because a failed refresh must not empty
    // the tab.
    EXPECT_EQ(tab->docModel()->realname, QStringLiteral("李明"));
    QWidget* name = harness::findByText(tab, QStringLiteral("李明"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(tab->tableView()->numberOfSections(), 4);
    // The pull indicator has to stop after a failure too, or the tab would look busy for good.
    EXPECT_FALSE(tab->refreshHeader()->isRefreshing());
}

TEST_F(ProfileTabTest, AManagerSeesTwoSectionsAndTheAppearanceChangesOnlyTheCount)
{
    // Replaces the doctor's role from SetUp, and must come before openTab() creates the screen.
    signIn(SessionKeys::manager);
    openTab();
    EXPECT_EQ(tab->tableView()->numberOfSections(), 2);
    EXPECT_EQ(cell(0, 0)->stateLab()->text(), QStringLiteral("5620.25元"));
    EXPECT_TRUE(server().requestsTo("/api/doctor/info").isEmpty());
    // Two requests again, as with a doctor: one for the full load and one for the first
    // appearance.
    EXPECT_EQ(server().requestsTo("/api/manager/info").size(), 2);
    // The name, balance and count all differ from the first answer, so any field taken over by
    // mistake would be noticed. Only the count of 9 may arrive.
    server().on("/api/manager/info",
        Answer::envelope(
            QJsonObject { { "id", 201 }, { "realname", "别人" }, { "balance", 1 }, { "informationcount", 9 } }));
    tab->changeMangerInfo();
    ASSERT_TRUE(harness::waitUntil([&] { return tab->managerModel()->informationcount == 9; }));
    EXPECT_EQ(tab->managerModel()->realname, QStringLiteral("王芳"));
    // 5620.25 has an exact binary form, so comparing the doubles directly is sound.
    EXPECT_EQ(tab->managerModel()->balance, 5620.25);
    harness::screenshot(window, "profile-manager");
}

TEST_F(ProfileTabTest, HeadersFollowTheRecord)
{
    struct Case {
        qint64 publish;
        int expert;
        QString state;
        int holderWidth;
        QString badge;
    };
    // Publish 15 and 10 have texts of their own, while 7 falls back to the default text. Expert 2
    // and 1 each give one badge in a holder 20 wide; 0 gives none and a width of 0.
    const Case cases[] = {
        { 15, 2, "审核通过", 20, "ssyxzj" },
        { 7, 0, MyHeaderView::kDefaultStateText, 0, "" },
        { 10, 1, "审核不通过", 20, "gwy" },
    };
    for (const Case& c : cases) {
        // A new header for each case keeps the badges of the previous one out of the count.
        MyHeaderView header;
        DoctorInfoModel doctor;
        doctor.publish = c.publish;
        doctor.special_expert = c.expert;
        header.setDocInfoModel(doctor);
        EXPECT_EQ(header.stateLab->text(), c.state);
        EXPECT_EQ(header.imageHolderView->width(), c.holderWidth);
        const QList<QLabel*> badges = header.imageHolderView->findChildren<QLabel*>();
        EXPECT_EQ(badges.size(), c.badge.isEmpty() ? 0 : 1);
        if (!badges.isEmpty()) {
            // The badge is recognised by its object name and not by its picture.
            EXPECT_EQ(badges[0]->objectName(), c.badge);
        }
    }
    // Approval, publish 15, also decides the border colour, which is checked on a header of its
    // own.
    MyHeaderView approved;
    DoctorInfoModel doctor;
    doctor.publish = 15;
    approved.setDocInfoModel(doctor);
    EXPECT_EQ(approved.borderColor(), QColor(34, 172, 56));
}

TEST_F(ProfileTabTest, AGroupUnreadChangeIsStoredAndTheFansRowRedrawn)
{
    openTab();
    platform::MessagingMessage message;
    message.messageId = QStringLiteral("m1");
    // This is the easemobgroupname from the standard record, which ties the messages to the
    // doctor's own fan group.
    message.conversationChatter = QStringLiteral("fans_101");
    message.messageType = platform::MessagingConversationType::GroupChat;
    message.from = QStringLiteral("patient_1");
    // Each message gets its own id, m0 to m2, replacing the m1 set above, so they are three
    // messages and not one repeated.
    for (int i = 0; i < 3; ++i) {
        message.messageId = QStringLiteral("m%1").arg(i);
        kits().messaging->insertMessage(message);
    }
    // The delegate call makes the tab take the count. The 3 must then be in the tab and also under
    // "unread" in the stored defaults.
    kits().messaging->notify([](platform::ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
    EXPECT_EQ(tab->unreadMessage(), 3u);
    EXPECT_EQ(Services::defaults().integerForKey(QStringLiteral("unread")), 3);
    EXPECT_EQ(cell(2, 0)->titleL()->text(), QStringLiteral("我的粉丝"));

    // A tab that is gone has left the kit's delegates.
    show(new BaseViewController);
    // The old tab may be deleted some time after it is replaced, so the wait polls the QPointer
    // until it turns null.
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(10);
        return !tab;
    }));
    // A delegate left behind would be called on a deleted screen at the next message.
    EXPECT_TRUE(kits().messaging->delegates().isEmpty());
}

TEST_F(ProfileTabTest, TheOperationsNoScreenCalls)
{
    auto notifications = std::make_shared<fakes::LocalNotificationsFake>();
    // The fake takes the place of the notification service before the tab is opened.
    Services::install<platform::LocalNotifications>(notifications);
    openTab();
    EXPECT_EQ(ProfileViewController::ToHex(255), QStringLiteral("FF"));
    // The value has eleven hex digits and only the lowest nine come out: 123456789AB becomes
    // 3456789AB.
    EXPECT_EQ(ProfileViewController::ToHex(0x123456789AB), QStringLiteral("3456789AB"));

    platform::MessagingMessage message;
    message.messageType = platform::MessagingConversationType::GroupChat;
    // For a group message the sender's name is taken from real_name in ext and put before the text
    // with a colon.
    message.ext = { { "real_name", "王芳" } };
    platform::MessageBody body;
    body.text = QStringLiteral("医生您好");
    message.bodies = { body };
    tab->showNotificationWithMessage(message);
    ASSERT_EQ(notifications->shown.size(), 1);
    EXPECT_EQ(notifications->shown[0].body, QStringLiteral("王芳:医生您好"));
    EXPECT_EQ(notifications->shown[0].userInfo.value("hx"), QStringLiteral("hx"));
    body.type = platform::MessageBodyType::Voice;
    message.bodies = { body };
    // The same message now counts as one-to-one. Nothing stands before the colon although ext
    // still holds the name, and a voice body is shown as [语音].
    message.messageType = platform::MessagingConversationType::Chat;
    tab->showNotificationWithMessage(message);
    EXPECT_EQ(notifications->shown.value(1).body, QStringLiteral(":[语音]"));

    // Row 0 of section 2 is the fans row. Choosing it opens the list and sets the unread count
    // back to 0.
    tab->seclectRowAtIndexPath(IndexPath::indexPathForRow(0, 2));
    settle(600);
    EXPECT_TRUE(qobject_cast<FansVC*>(nav->topViewController()));
    EXPECT_EQ(tab->unreadMessage(), 0u);

    // The messaging log-in keeps the push options of the account it signed in.
    DoctorInfoModel archived;
    archived.id = 101;
    archived.easemobusername = QStringLiteral("doc_101");
    archived.easemobpassword = QStringLiteral("hx-demo-101");
    // loginHX() is given no account, so the stored one has to be in place before the call.
    AccountTool::storeDoctorInfo(archived);
    tab->loginHX();
    ASSERT_TRUE(harness::waitUntil([&] { return tab->loginEM(); }));
    // The push options arrive separately from the log-in, so they get a wait of their own.
    ASSERT_TRUE(harness::waitUntil([&] { return kits().messaging->pushOptions().displayStyle == 1; }));
}

// Builds one page of the list. Ids are index * 100 + i, so page 2 with ten rows runs from 200 to
// 209 and no id repeats between pages of fewer than 100 rows. Zero rows give a valid but empty
// page.
QJsonObject fansPage(int index, int count, int rows)
{
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(
            QJsonObject { { "id", index * 100 + i }, { "realname", QStringLiteral("粉丝%1-%2").arg(index).arg(i) },
                { "mobile", "13911112222" }, { "avatar", "" }, { "verified", i % 2 } });
    return QJsonObject { { "pageindex", index }, { "pagesize", 10 }, { "pagecount", count }, { "list", list } };
}

TEST_F(ProfileTabTest, FansEmptyListSaysSo)
{
    server().on("/api/attention/doctor/list", Answer::envelope(fansPage(1, 1, 0)));
    auto* fans = new FansVC;
    nav = showInNavigation(fans);
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/api/attention/doctor/list").isEmpty(); }));
    // The request may be out before its answer is shown, so the label needs a second wait.
    ASSERT_TRUE(harness::waitUntil([&] { return fans->statusLab()->isVisible(); }));
    EXPECT_EQ(fans->statusLab()->text(), QStringLiteral("记录为空"));
    EXPECT_TRUE(fans->smileImg()->isVisible());
    // An empty single page has nothing more to load, so no footer is created.
    EXPECT_FALSE(fans->refreshFooter());
    const RecordedRequest first = server().requestsTo("/api/attention/doctor/list").value(0);
    // Compares the first three keys in order; further fields after them are allowed.
    EXPECT_EQ(first.keys().mid(0, 3), (QStringList { "access_token", "page_index", "page_size" }));
}

TEST_F(ProfileTabTest, FansPageOnUntilTheLastAndRetryAFailedPage)
{
    const QString path = QStringLiteral("/api/attention/doctor/list");
    // The answer is built from the page number in the request, so asking for the wrong page would
    // bring back the wrong rows.
    server().on(path, [](const standin::RecordedRequest& r) {
        const int index = r.field("page_index").toInt();
        return Answer::envelope(fansPage(index, 3, 10));
    });
    auto* fans = new FansVC;
    nav = showInNavigation(fans);
    ASSERT_TRUE(harness::waitUntil([&] { return fans->dataList().size() == 10; }));
    settle(600);
    harness::screenshot(window, "fans-list");
    ASSERT_TRUE(fans->refreshFooter());
    EXPECT_FALSE(fans->statusLab()->isVisible());

    // From here every page fails, until the working handler is registered again below.
    server().on(path, Answer::envelope(QJsonValue::Undefined, 500, "x"));
    fans->footerRereshing();
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(path).size() == 2; }));
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    settle(100);
    EXPECT_EQ(fans->dataList().size(), 10);
    // The page number stays at 1 after the failure, so the next pull on the footer asks for page 2
    // again and skips nothing.
    EXPECT_EQ(fans->pageindex(), 1);

    server().on(path, [](const standin::RecordedRequest& r) {
        return Answer::envelope(fansPage(r.field("page_index").toInt(), 3, 10));
    });
    // Pages 2 and 3 bring the list to 20 and then 30 rows, and the last request must name the page
    // just loaded.
    for (int page = 2; page <= 3; ++page) {
        fans->footerRereshing();
        ASSERT_TRUE(harness::waitUntil([&] { return fans->dataList().size() == page * 10; }));
        EXPECT_EQ(server().requestsTo(path).last().field("page_index"), QString::number(page));
    }
    fans->footerRereshing();
    ASSERT_TRUE(harness::waitForServerIdle(server()));
    // Four requests in all: page 1, the failed page 2, page 2 again and page 3. The footer call
    // after the last page has sent nothing.
    EXPECT_EQ(server().requestsTo(path).size(), 4);
    EXPECT_EQ(fans->refreshFooter()->state(), platform::RefreshFooter::State::NoMoreData);

    // A pull starts again from page 1 and replaces the list.
    fans->refreshHeader()->beginRefreshing();
    // Falling from 30 rows to 10 shows that the list was replaced and not extended.
    ASSERT_TRUE(harness::waitUntil([&] { return fans->dataList().size() == 10; }));
}

TEST_F(ProfileTabTest, SettingsShowTheRoleAgreementVersionAndGroup)
{
    // The number after ZS is written in upper-case hex: 255 gives FF and 31 gives 1F.
    EXPECT_EQ(KDWHelpToSetUpVC::versionText("1.0", 255), QStringLiteral("V1.0.ZSFF"));
    EXPECT_EQ(KDWHelpToSetUpVC::versionText("2.3.0", 31), QStringLiteral("V2.3.0.ZS1F"));
    // Both group settings are written before a screen is created, and the stored role decides
    // which of them it shows.
    setSetting("qq/doctor_group", "213460588");
    setSetting("qq/manager_group", "537811942");
    struct Case {
        const char* role;
        QString agreement;
        QString page;
        QString group;
    };
    const Case cases[] = { { SessionKeys::doctor, "医师协议", "/help/doctor-statement", "213460588" },
        { SessionKeys::manager, "云诊所协议", "/help/clinic-statement", "537811942" } };
    for (const Case& c : cases) {
        signIn(c.role);
        auto* settings = new KDWHelpToSetUpVC;
        nav = showInNavigation(settings);
        settle(400);
        EXPECT_EQ(settings->agreement(), c.agreement);
        // Only the end of the address is compared, so the test does not depend on the server's
        // host.
        EXPECT_TRUE(settings->urlStr().endsWith(c.page));
        // In the first section, row 2 holds the version and row 3 the group number.
        auto* version = qobject_cast<ClinicPreViewTableViewCell*>(
            settings->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(2, 0)));
        EXPECT_EQ(version->stateLab()->text(), QStringLiteral("V2.3.0.ZS1F"));
        auto* group = qobject_cast<ClinicPreViewTableViewCell*>(
            settings->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(3, 0)));
        EXPECT_EQ(group->stateLab()->text(), c.group);
        harness::screenshot(window, QStringLiteral("settings-%1").arg(QString::fromLatin1(c.role)));
        // The version and the group are only read.
        harness::tap(version);
        harness::tap(group);
        settle(400);
        EXPECT_EQ(nav->topViewController(), settings);
        harness::tap(settings->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 1)));
        settle(600);
        // The class name is compared as text because the header of that screen is not included
        // here, which rules out a qobject_cast.
        EXPECT_EQ(
            QString::fromLatin1(nav->topViewController()->metaObject()->className()), QStringLiteral("ModifyPwdVC"));
    }
}

} // namespace
} // namespace profiletabtest
