/*
 * Drives the service detail and settings pages inside a navigation controller against a fake
 * server, checking row texts, row visibility, requests, notifications and opened screens. The
 * fixture registers default server answers, replaces the editor screens with recording ones and
 * logs three notifications. A typical test builds a record, hands it to a page before pushing that
 * page, then works it through row taps and reads back the cells, the recorded requests and the
 * log. Server requests, opened editors and logged names pile up within a test, so looped cases
 * count running totals, take the last entry or clear the log by hand.
 */
#include "ServicesFixture.h"

#include "Controllers/Orders/Referral/ReferralHistoryVC.h"
#include "Controllers/Orders/Referral/SelectThePatientVC.h"
#include "Controllers/Services/AddServerController.h"
#include "Controllers/Services/ClinicServerVC.h"
#include "Controllers/Services/CustomServiceVC.h"
#include "Controllers/Services/DoctorServerVC.h"
#include "Controllers/Services/OrderDiagnoseViewController.h"
#include "Controllers/Services/ReferralServerVC.h"
#include "Controllers/Services/ServerCell.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Services/VideoServerVC.h"
#include "Controllers/Services/VideoSevCell.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Clinic/DivideModel.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/StatusHud.h"
#include "Platform/kits/QQKit.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/NavigationController.h"

namespace servicestest {
namespace {

using Row = OrderDiagnoseViewController::Row;
using SRow = ServiceSettingsVC::Row;

// These paths serve both as keys for the fake server's answers and as filters on the recorded
// requests. Doctor and clinic services have separate paths, which lets a test tell which of the
// two a page used.
constexpr auto kServiceEdit = "/api/doctor/service/edit";
constexpr auto kClinicEdit = "/api/clinic/service/edit";
constexpr auto kClinicDelete = "/api/clinic/service/delete";
constexpr auto kImageUpload = "/api/image/upload";

// Each call makes a new record, so a change made in one case can't reach the next. Price 50 and
// unit 次 give "50元/次" on the detail pages and "50元" on the settings pages; the default id 7001 is
// the one the tests expect in requests and links.
std::shared_ptr<DocSevListModel> pageService(qint64 kind, qint64 publish, int online, qint64 id = 7001)
{
    auto s = std::make_shared<DocSevListModel>();
    s->id = id;
    s->service_id = kind;
    s->service_name = QStringLiteral("上门服务");
    s->publish = publish;
    s->online = online;
    s->price = 50;
    s->unit = QStringLiteral("次");
    s->show = 1;
    return s;
}

// The parameter type turns a pointer to any concrete record into a BaseInfoPtr before it is
// wrapped, so the variant holds that one type whichever model is posted. Wrapping a derived
// pointer directly would store a different type.
QVariant asNotificationObject(const BaseInfoPtr& record)
{
    return QVariant::fromValue(record);
}

// The service pages pushed over a recording screen, against the fake server; every editor a row may
// open is made by a recording stand-in.
class ServicePagesTest : public ServicesTest {
protected:
    // The answers set here are defaults: a test that needs a refusal registers another answer for
    // the same path before it acts.
    void SetUp() override
    {
        ServicesTest::SetUp();
        signIn();
        server().on(kServiceEdit, Answer::envelope(QJsonObject { { "id", 7001 } }));
        server().on(kDelete, Answer::envelope(QJsonValue::Null));
        for (const ServicePage::Editor editor : kEditors)
            ServicePage::setEditorMaker(editor, [this, editor](const ServicePage::EditorInput& input) {
                // The input is stored before the screen is returned, so a test can check what the
                // page handed over without any real editor being built.
                editors.push_back({ editor, input });
                return new harness::RecordingScreen;
            });
        // The lambda captures the name as well as the fixture, so one shared body logs whichever
        // of the three notifications was posted.
        for (const char* name : { kOnOffLineNotification, kDeleteDocServiceNotification, k_Notyfication_back_clinData })
            Services::notifications().addObserver(QString::fromLatin1(name), &observer,
                [this, name](const platform::Notification&) { posted << QString::fromLatin1(name); });
    }
    void TearDown() override
    {
        // The observers and the editor makers hold a pointer to this fixture and are registered
        // outside it. They are taken back before the base teardown, otherwise a later test could
        // call into a destroyed object.
        Services::notifications().removeObserver(&observer);
        for (const ServicePage::Editor editor : kEditors)
            ServicePage::setEditorMaker(editor, {});
        ServicesTest::TearDown();
    }

    // SetUp and TearDown walk this same list, so an editor kind added here is both replaced and
    // reset. A kind left out would not be recorded in editors.
    static constexpr ServicePage::Editor kEditors[]
        = { ServicePage::Editor::Price, ServicePage::Editor::PriceAndUnit, ServicePage::Editor::Time,
              ServicePage::Editor::Description, ServicePage::Editor::Divide, ServicePage::Editor::Audit };

    // The first push in a test creates the navigation controller over a recording screen; later
    // pushes reuse it. That root screen stays underneath, so a page under test can be popped or
    // can close itself.
    template <class Page> Page* push(Page* page)
    {
        if (!nav)
            nav = showInNavigation(new harness::RecordingScreen);
        nav->pushViewController(page, false);
        settle(600);
        return page;
    }
    platform::ViewController* top() const { return nav->topViewController(); }

    // The row is scrolled to the middle before its cell is asked for, so that rows below the
    // visible part of the list can be read too.
    static platform::TableViewCell* cellAt(platform::TableView* table, platform::IndexPath at)
    {
        table->scrollToRowAtIndexPath(at, platform::TableView::ScrollPosition::Middle, false);
        return table->cellForRowAtIndexPath(at);
    }
    // Gives null when the row's cell is of another class. The callers use the result unchecked, so
    // they must name a row that is built from this cell class.
    static ClinicPreViewTableViewCell* cell(OrderDiagnoseViewController* page, Row row)
    {
        return qobject_cast<ClinicPreViewTableViewCell*>(cellAt(page->tableView(), page->indexOf(row)));
    }
    static QString value(OrderDiagnoseViewController* page, Row row) { return cell(page, row)->stateLab()->text(); }
    // Asks the page for the height instead of measuring a cell, which also works for a hidden row,
    // whose height is 0.
    static int height(OrderDiagnoseViewController* page, Row row)
    {
        return page->heightForRowAtIndexPath(page->tableView(), page->indexOf(row));
    }
    static VideoSevCell* cell(ServiceSettingsVC* page, SRow row)
    {
        return qobject_cast<VideoSevCell*>(cellAt(page->tableView(), page->indexOf(row)));
    }
    // A picture of the page from the top of its list.
    void shoot(platform::TableView* table, const QString& name)
    {
        table->setContentOffset(QPoint(0, 0));
        settle(100);
        harness::screenshot(window, name);
    }
    // Calls the selection method directly rather than sending a touch. A hidden row of height 0
    // can therefore be "tapped" as well, which is how the tests prove that such a row sends
    // nothing.
    void tapRow(OrderDiagnoseViewController* page, Row row)
    {
        page->didSelectRowAtIndexPath(page->tableView(), page->indexOf(row));
        settle(50);
    }
    void tapRow(ServiceSettingsVC* page, SRow row)
    {
        page->didSelectRowAtIndexPath(page->tableView(), page->indexOf(row));
        settle(50);
    }
    static QString field(const RecordedRequest& request, const char* key) { return request.field(QLatin1String(key)); }
    // In the delete question, button 0 backs out and button 1 confirms. A failed ASSERT leaves
    // this helper but not the calling test, which goes on to its own checks.
    void answerAlert(int index)
    {
        ASSERT_TRUE(harness::waitUntil([] { return platform::AlertView::visibleAlerts().size() == 1; }));
        platform::AlertView* alert = platform::AlertView::visibleAlerts()[0];
        EXPECT_EQ(alert->message(), QString::fromUtf8(ServicePage::kDeleteQuestion));
        harness::tap(alert->buttonAtIndex(index));
        settle(600);
    }
    // Take the mark before the action that brings up the message: expectClosesAfterSuccess accepts
    // a message only if its id is greater than the mark.
    static quint64 hudMark() { return Services::statusHud().showingId(); }
    // The page shows "操作成功" (after the mark) and is popped a second (virtual) later.
    void expectClosesAfterSuccess(platform::ViewController* page, quint64 mark)
    {
        // Both conditions are needed. The text alone would also match a success message left over
        // from an earlier step.
        ASSERT_TRUE(harness::waitUntil([mark] {
            return Services::statusHud().showingId() > mark
                && Services::statusHud().text() == QString::fromUtf8(ServicePage::kDoneText);
        }));
        EXPECT_EQ(top(), page);
        // Brackets the delay from both sides: at 900 ms the page must still be on top, and after
        // 200 more, 1100 in all, it must be gone. Closing at once or much too late both fail.
        advance(900);
        EXPECT_EQ(top(), page);
        settle(200);
        EXPECT_NE(top(), page);
    }
    // The audit notification carries a whole server answer, with id and publish inside "data", not
    // a record. That is why it is wrapped with QVariant::fromValue and not with
    // asNotificationObject.
    static QJsonObject auditAnswer(qint64 id, qint64 publish)
    {
        return QJsonObject { { "status", 200 }, { "msg", "" },
            { "data", QJsonObject { { "id", id }, { "publish", publish } } } };
    }

    struct OpenedEditor {
        ServicePage::Editor editor;
        ServicePage::EditorInput input;
    };
    // Grows over the whole test and is not cleared between cases, so looped tests look at last()
    // and not at a fixed index.
    QList<OpenedEditor> editors;
    QObject observer;
    // Names of the watched notifications in the order they were posted. Clear it before a step
    // whose own notification is to be checked, or an earlier entry will satisfy the check.
    QStringList posted;
};

// Pushes one page for each record and pops it again before the next, so that every case reads
// freshly built cells.
TEST_F(ServicePagesTest, DetailRowsShowTheRecordsValues)
{
    struct Case {
        const char* unit;
        const char* province;
        const char* city;
        const char* address;
        const char* descriptions;
        const char* images;
        const char* times;
        const char* price;
        const char* place;
        const char* description;
        const char* time;
    };
    // The place is province, city and address joined without a separator: "北京市", "北京市" and "朝阳路1号"
    // give "北京市北京市朝阳路1号". Images without text, or text without images, are each enough for the
    // description to count as set. An empty unit leaves the slash, as in "50元/".
    const Case cases[] = {
        { "次", "", "", "", "", "", "", "50元/次", "未设置", "未设置", "未设置" },
        { "", "", "北京市", "", "", "a.jpg", "1,2", "50元/", "北京市", "已设置", "已设置" },
        { "次", "北京市", "北京市", "朝阳路1号", "说明", "", "", "50元/次", "北京市北京市朝阳路1号", "已设置",
            "未设置" },
    };
    for (const Case& c : cases) {
        auto s = pageService(8, 0, 0);
        s->unit = QString::fromUtf8(c.unit);
        s->province = QString::fromUtf8(c.province);
        s->city = QString::fromUtf8(c.city);
        s->address = QString::fromUtf8(c.address);
        s->descriptions = QString::fromUtf8(c.descriptions);
        s->images = QString::fromUtf8(c.images);
        s->times = QString::fromUtf8(c.times);
        auto* page = new OrderDiagnoseViewController;
        page->setDocServiceModel(s);
        push(page);
        SCOPED_TRACE(c.price);
        EXPECT_EQ(value(page, Row::Price), QString::fromUtf8(c.price));
        EXPECT_EQ(value(page, Row::Address), QString::fromUtf8(c.place));
        EXPECT_EQ(value(page, Row::Description), QString::fromUtf8(c.description));
        EXPECT_EQ(value(page, Row::Time), QString::fromUtf8(c.time));
        // No case fills in a profit share, and publish is 0 throughout, so these two rows keep the
        // same text in all three.
        EXPECT_EQ(value(page, Row::Divide), "未设置");
        EXPECT_EQ(value(page, Row::Audit), "尚未提交审核");
        nav->popViewController(false);
        settle(600);
    }
}

TEST_F(ServicePagesTest, TheOnlineRowShowsForPublishedServicesAndSendsTheOtherState)
{
    struct Case {
        qint64 publish;
        int online;
        bool shown;
        const char* label;
        // Null means that the tap must not send a request.
        const char* sends;
    };
    // Whether the row shows depends on publish: 15 and 20 show it, while 0, 5 and 18 hide it even
    // when the service is online. The label and the value sent depend on online, where 2 counts as
    // online just like 1, so it offers to go offline and sends "0".
    const Case cases[] = {
        { 0, 0, false, "上线该服务", nullptr },
        { 5, 1, false, "下线该服务", nullptr },
        { 18, 1, false, "下线该服务", nullptr },
        { 15, 0, true, "上线该服务", "1" },
        { 15, 1, true, "下线该服务", "0" },
        { 20, 2, true, "下线该服务", "0" },
    };
    // With every edit refused, the page stays open after the tap and the record can be compared
    // with its state before it.
    server().on(kServiceEdit, Answer::envelope(QJsonValue::Null, 500, "refused"));
    // Running total of expected requests. The recorded requests are not reset between cases, so
    // each wait asks for the total so far and not for 1.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.publish).arg(c.online).toStdString());
        auto s = pageService(8, c.publish, c.online);
        // Given a value so that its absence from the request proves that the page leaves the field
        // out, rather than that it was empty.
        s->country = QStringLiteral("中国");
        auto* page = new OrderDiagnoseViewController;
        page->setDocServiceModel(s);
        push(page);
        EXPECT_EQ(page->isShown(Row::Online), c.shown);
        EXPECT_EQ(height(page, Row::Online), c.shown ? 44 : 0);
        if (c.shown) {
            EXPECT_EQ(cell(page, Row::Online)->titleL()->text(), QString::fromUtf8(c.label));
        }
        tapRow(page, Row::Online);
        if (c.sends) {
            ASSERT_TRUE(waitForRequests(kServiceEdit, ++sent));
            const RecordedRequest r = lastRequest(kServiceEdit);
            EXPECT_EQ(field(r, "online"), c.sends);
            EXPECT_FALSE(r.has("country"));
            EXPECT_EQ(field(r, "publish"), QString::number(c.publish));
            EXPECT_EQ(field(r, "id"), "7001");
            // Refused: the page stays and says so; the record keeps its state.
            ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("操作失败"); }));
            EXPECT_EQ(s->online, c.online);
        }
        nav->popViewController(false);
        // The next sending case waits for the same refusal text, so this one is given time to
        // disappear first.
        settle(2000);
    }
    // Lets a late request arrive before the final count, which would expose one sent by a hidden
    // row.
    waitForServerIdle();
    EXPECT_EQ(requestCount(kServiceEdit), sent);
}

TEST_F(ServicePagesTest, ASuccessfulOnlineChangeAnnouncesItThenCloses)
{
    auto* page = new OrderDiagnoseViewController;
    page->setDocServiceModel(pageService(8, 15, 0));
    bool blockRan = false;
    // This page announces the change by notification and must leave the block alone.
    // CustomServiceVC and ReferralServerVC do run theirs after the switch.
    page->setOnOffBlock([&] { blockRan = true; });
    push(page);
    quint64 mark = hudMark();
    tapRow(page, Row::Online);
    ASSERT_TRUE(harness::waitUntil([&] { return posted.contains(kOnOffLineNotification); }));
    expectClosesAfterSuccess(page, mark);
    EXPECT_FALSE(blockRan);
}

// Publish and online are checked separately, and each has its own refusal text; a refused tap
// opens no sheet.
TEST_F(ServicePagesTest, SharingNeedsAPublishedOnlineService)
{
    struct Case {
        qint64 publish;
        int online;
        const char* refusal;
    };
    // When both conditions fail, as in 0/0, the text about going online wins. The approval text
    // appears for 5/1, which is online but not published. In the last case online is 2, which
    // counts as online, so the sheet opens.
    const Case cases[] = {
        { 5, 1, "当前服务未审核通过，无法分享" },
        { 15, 0, "服务上线前不能进行分享" },
        { 0, 0, "服务上线前不能进行分享" },
        { 15, 2, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.publish).arg(c.online).toStdString());
        auto* page = new OrderDiagnoseViewController;
        page->setDocServiceModel(pageService(8, c.publish, c.online));
        push(page);
        // The row's own text follows publish alone: 15/0 shows an empty value even though the tap
        // is still refused.
        EXPECT_EQ(value(page, Row::Share), ServicePage::isPublished(c.publish) ? "" : "审核通过前无法分享");
        tapRow(page, Row::Share);
        if (c.refusal) {
            EXPECT_TRUE(textHuds().contains(QString::fromUtf8(c.refusal)));
            EXPECT_FALSE(page->sheet());
        } else {
            ASSERT_TRUE(page->sheet());
            settle(300);
            EXPECT_TRUE(page->sheet()->isOpen());
            EXPECT_EQ(page->sheet()->titleLab()->text(), "分享至");
            shoot(page->tableView(), QStringLiteral("services_detail_share"));
            // A second tap while the sheet is open must reuse it. Comparing the pointer and
            // counting the sheets in the window shows that no second one was stacked on top.
            CustomActionSheet* first = page->sheet();
            tapRow(page, Row::Share);
            EXPECT_EQ(page->sheet(), first);
            EXPECT_EQ(window->findChildren<CustomActionSheet*>().size(), 1);
        }
        nav->popViewController(false);
        settle(2000);
    }
}

TEST_F(ServicePagesTest, SharedTextsReachTheTargets)
{
    auto* page = new OrderDiagnoseViewController;
    page->setDocServiceModel(pageService(8, 20, 1));
    push(page);
    const QString link = ServicePage::previewUrl(7001);
    EXPECT_TRUE(link.endsWith("/preview/service/7001"));
    // The service name "上门服务" already ends in 服务 and the sentence adds the word again, hence the
    // repetition in the expected text.
    const QString text = "这是我开设的上门服务服务,欢迎大家关注并推荐给其他好友! 查看详情:" + link + "【ziz】";
    EXPECT_EQ(page->shareStr(), text);

    // QZone receives a news object with the link as its address and preview image, while QQ below
    // receives plain text.
    page->choseAtIndex(PageShare::QZone);
    ASSERT_EQ(kits().qq->sentNews.size(), 1);
    const platform::QQApiNewsObject news = kits().qq->sentNews[0];
    EXPECT_EQ(news.url, QUrl(link));
    EXPECT_EQ(news.title, "ziz");
    EXPECT_EQ(news.description, text);
    EXPECT_EQ(news.previewImageURL, QUrl(link));

    // The fake still records the text when it answers with this code, so the test sees both the
    // attempt and the message about its failure.
    kits().qq->sendResult = platform::QQApiSendResultCode::AppNotRegistered;
    page->choseAtIndex(PageShare::QQ);
    ASSERT_EQ(kits().qq->sentTexts.size(), 1);
    EXPECT_TRUE(textHuds().contains("App未注册"));

    // Earlier messages must be gone by now, or the check below that no text is showing would fail
    // because of them.
    settle(5000);
    // A device that cannot send messages makes the SMS target do nothing: no message is composed
    // and no text is shown.
    kits().sms->canSend = false;
    page->choseAtIndex(PageShare::Sms);
    settle(50);
    EXPECT_TRUE(kits().sms->composed.isEmpty());
    EXPECT_TRUE(textHuds().isEmpty());
}

TEST_F(ServicePagesTest, PreviewAndAuditOpenWithTheRecord)
{
    auto* page = new OrderDiagnoseViewController;
    page->setDocServiceModel(pageService(8, 7, 1));
    // With publish at 7 the audit row has an empty value, unlike 0, 5 and 15, which each have a
    // text of their own.
    push(page);
    EXPECT_EQ(value(page, Row::Audit), "");
    tapRow(page, Row::Audit);
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors[0].editor, ServicePage::Editor::Audit);
    EXPECT_EQ(editors[0].input.flag, 20);
    EXPECT_EQ(editors[0].input.service, page->docServiceModel());
    // Leaves the recorded audit screen first, so that top() below can be the preview and nothing
    // else.
    nav->popViewController(false);
    settle(600);

    tapRow(page, Row::Preview);
    auto* web = qobject_cast<WebViewController*>(top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "服务预览");
    EXPECT_EQ(web->flag(), "addBtn");
    EXPECT_EQ(web->webUrlString(), ServicePage::previewUrl(7001));
    ASSERT_TRUE(web->docServiceModel());
    EXPECT_EQ(web->docServiceModel()->id, 7001);
}

// Only the page's own record of its own kind is taken from a notification; the audit answer moves
// the audit row and with it the online row.
TEST_F(ServicePagesTest, NotificationsUpdateOnlyThePagesOwnService)
{
    auto* page = new OrderDiagnoseViewController;
    page->setDocServiceModel(pageService(8, 15, 1));
    push(page);
    EXPECT_TRUE(page->isShown(Row::Online));

    // Right class and kind, wrong id. Price 99 would show up in the price row if the page took
    // this record.
    auto other = pageService(8, 15, 1, 7002);
    other->price = 99;
    post(kChangedDocServiceNotification, asNotificationObject(other));
    ClinicServeModel clinics;
    // The id matches here, but the record is a clinic service, so it is the class that must keep
    // it out.
    clinics.id = 7001;
    clinics.price = 88;
    post(kChangedDocServiceNotification, asNotificationObject(std::make_shared<ClinicServeModel>(clinics)));
    // The two notification names differ by a single letter: kChanged… carries a record, kChange…
    // carries an audit answer. This answer belongs to 7002 and must not move the audit row.
    post(kChangeDocServiceNotification, QVariant::fromValue(auditAnswer(7002, 5)));
    EXPECT_EQ(value(page, Row::Price), "50元/次");
    EXPECT_EQ(value(page, Row::Audit), "审核通过");

    auto saved = pageService(8, 15, 1);
    saved->price = 60;
    post(kChangedDocServiceNotification, asNotificationObject(saved));
    // The page takes over the posted object itself, so from here on the page and the sender share
    // one record.
    EXPECT_EQ(page->docServiceModel(), saved);
    EXPECT_EQ(value(page, Row::Price), "60元/次");

    // Publish drops from 15 to 5, so the audit text becomes "审核中" and the online row collapses to
    // height 0 although the service is still online.
    post(kChangeDocServiceNotification, QVariant::fromValue(auditAnswer(7001, 5)));
    EXPECT_EQ(value(page, Row::Audit), "审核中");
    EXPECT_FALSE(page->isShown(Row::Online));
    EXPECT_EQ(height(page, Row::Online), 0);
}

TEST_F(ServicePagesTest, TheProfitShareRowFollowsTheMemberLists)
{
    auto* page = new OrderDiagnoseViewController;
    page->setDocServiceModel(pageService(8, 0, 0));
    push(page);
    const auto member = std::make_shared<DivideModel>();
    struct Step {
        const char* name;
        QVariant object;
        const char* shows;
    };
    // The steps run in order on one page, each starting from what the last one left. Two members
    // set the row, an empty list clears it and a single record sets it again. The final object is
    // not a record and must leave the row as it was.
    const Step steps[] = {
        { "k_Notyfication_Modify_Divide", QVariant::fromValue(RecordList { member, member }), "已设置" },
        { "k_Notyfication_Delete_Divide", QVariant::fromValue(RecordList {}), "未设置" },
        { "changedDivide", asNotificationObject(member), "已设置" },
        { "changedDivide", QVariant(QStringLiteral("?")), "已设置" },
    };
    EXPECT_EQ(value(page, Row::Divide), "未设置");
    for (const Step& step : steps) {
        post(step.name, step.object);
        EXPECT_EQ(value(page, Row::Divide), QString::fromUtf8(step.shows)) << step.name;
    }
    shoot(page->tableView(), QStringLiteral("services_detail"));
}

TEST_F(ServicePagesTest, TheCustomPageUploadsAndSavesItsPicture)
{
    EXPECT_EQ(QRVUpLoadImageTool::progressText(0.425), "上传进度 : 42.50%");
    // The page shares this record, so the test can read what the upload stored through the same
    // pointer.
    auto s = pageService(0, 0, 0);
    s->service_name = QStringLiteral("我的服务");
    auto* page = new CustomServiceVC;
    page->setDocServiceModel(s);
    push(page);
    EXPECT_EQ(page->title(), "自定义服务");
    EXPECT_EQ(value(page, Row::Name), "我的服务");
    EXPECT_FALSE(page->isShown(Row::Online));
    EXPECT_EQ(height(page, Row::Online), 0);
    // The delete row is available although the service is unpublished, while the online row is
    // hidden.
    EXPECT_EQ(height(page, Row::Delete), 44);
    shoot(page->tableView(), QStringLiteral("services_custom"));

    // The picture offers the album (and the camera where there is one); cancelling changes nothing.
    harness::tap(page->avatarButton());
    settle(300);
    ASSERT_EQ(platform::ActionSheet::visibleSheets().size(), 1);
    platform::ActionSheet* sheet = platform::ActionSheet::visibleSheets()[0];
    EXPECT_TRUE(sheet->buttonTitles().contains("从相册选择"));
    EXPECT_EQ(sheet->buttonTitles().last(), "取消");
    sheet->tapButton(sheet->cancelButtonIndex());
    settle(300);
    waitForServerIdle();
    EXPECT_EQ(requestCount(kImageUpload), 0);

    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        QJsonValue status;
        bool saves;
    };
    // The status is the one in the answer's body, and both the number 200 and the string "200"
    // count as success. The failing case comes first because it checks that no save at all has
    // been sent so far.
    const Case cases[] = { { 500, false }, { 200, true }, { "200", true } };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toVariant().toString().toStdString());
        server().on(kImageUpload,
            Answer::json(QJsonObject { { "status", c.status }, { "msg", "" },
                { "data", QJsonObject { { "image_href", "http://img/new.jpg" } } } }));
        // Hands over the picture as if it had been chosen, without going through the album.
        page->pickedImage(picture);
        // Checked before the answer is waited for, and in the failing case too: showing the
        // picture does not depend on the upload succeeding.
        EXPECT_FALSE(page->avatarView()->pixmap().isNull());
        if (!c.saves) {
            ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("网络过慢，请稍候重试"); }));
            waitForServerIdle();
            EXPECT_EQ(requestCount(kServiceEdit), 0);
            EXPECT_EQ(s->service_avatar, "");
            settle(5000);
            continue;
        }
        ASSERT_TRUE(waitForRequests(kServiceEdit, ++saves));
        const RecordedRequest r = lastRequest(kServiceEdit);
        EXPECT_EQ(field(r, "service_avatar"), "http://img/new.jpg");
        // This save sends country even when it is empty, unlike the online switch of the detail
        // page, which leaves the field out.
        EXPECT_TRUE(r.has("country"));
        EXPECT_EQ(field(r, "country"), "");
        ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains("上传成功"); }));
        // Later saves of the record carry the new picture.
        EXPECT_EQ(s->service_avatar, "http://img/new.jpg");
        // Emptied so that the next case has to store the address again; otherwise the old value
        // would pass the check.
        s->service_avatar.clear();
        settle(5000);
    }
}

// Uses two pages because a successful action closes the page it was made on: the first backs out
// of deleting and then switches the service, the second really deletes.
TEST_F(ServicePagesTest, TheCustomPageDeletesAfterAskingAndRunsItsCompletionOnlyOnline)
{
    auto* page = new CustomServiceVC;
    page->setDocServiceModel(pageService(0, 15, 1));
    int blockRuns = 0;
    page->setOnOffBlock([&] { ++blockRuns; });
    push(page);
    shoot(page->tableView(), QStringLiteral("services_custom_online"));

    tapRow(page, Row::Delete);
    answerAlert(0);
    waitForServerIdle();
    EXPECT_EQ(requestCount(kDelete), 0);

    quint64 mark = hudMark();
    tapRow(page, Row::Online);
    ASSERT_TRUE(waitForRequests(kServiceEdit, 1));
    ASSERT_TRUE(harness::waitUntil([&] { return blockRuns == 1; }));
    // The reverse of OrderDiagnoseViewController: here the block runs after the switch and no
    // notification is posted.
    EXPECT_FALSE(posted.contains(kOnOffLineNotification));
    expectClosesAfterSuccess(page, mark);

    auto* second = new CustomServiceVC;
    second->setDocServiceModel(pageService(0, 15, 1));
    second->setOnOffBlock([&] { ++blockRuns; });
    push(second);
    tapRow(second, Row::Delete);
    // Taken while the question is still open, before the confirming tap that leads to the success
    // message.
    mark = hudMark();
    answerAlert(1);
    ASSERT_TRUE(waitForRequests(kDelete, 1));
    EXPECT_EQ(field(lastRequest(kDelete), "id"), "7001");
    ASSERT_TRUE(harness::waitUntil([&] { return posted.contains(kDeleteDocServiceNotification); }));
    expectClosesAfterSuccess(second, mark);
    // Still 1 from the first page's switch, so deleting did not run the second page's block.
    EXPECT_EQ(blockRuns, 1);
}

TEST_F(ServicePagesTest, VideoSettingsLayOutByKindAndGuardTheConsultation)
{
    // The notice for kind 3 contains this host, so it has to be set before the notice is asked
    // for.
    setSetting("web/console_host", "doctor.quordoctor.example");
    struct Case {
        qint64 kind;
        unsigned type;
        QList<QList<SRow>> sections;
        const char* notice;
    };
    // Kinds 3 and 7 share type 1 and the same layout and differ only in the notice. Kind 6 is the
    // one with a time row and a separate audit section, and it has no notice.
    const Case cases[] = {
        { 3, 1, { { SRow::Price, SRow::Divide }, { SRow::Online } }, "doctor.quordoctor.example" },
        { 7, 1, { { SRow::Price, SRow::Divide }, { SRow::Online } }, "服务时段" },
        { 4, 2, { { SRow::Price, SRow::Divide }, { SRow::Online } }, "图文咨询服务上线后" },
        { 6, 3, { { SRow::Price, SRow::Time, SRow::Divide }, { SRow::Audit }, { SRow::Online } }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* page = new VideoServerVC;
        page->setDocSevListModel(pageService(c.kind, 0, 0));
        push(page);
        EXPECT_EQ(page->type(), c.type);
        EXPECT_EQ(page->sections(), c.sections);
        EXPECT_EQ(cell(page, SRow::Price)->rightLabel()->text(), "50元");
        if (c.notice) {
            EXPECT_TRUE(VideoServerVC::noticeFor(c.kind).contains(QString::fromUtf8(c.notice)));
        } else {
            EXPECT_TRUE(VideoServerVC::noticeFor(c.kind).isEmpty());
        }
        if (c.kind == 3 || c.kind == 6)
            shoot(page->tableView(), QStringLiteral("services_video_%1").arg(c.kind));
        // Cleared so that the notification checked at the end of the pass comes from this page and
        // not from an earlier case.
        posted.clear();
        if (c.kind == 6) {
            // sections() still lists the row for kind 6, so being in the layout does not mean
            // being visible; isShown decides that.
            EXPECT_FALSE(page->isShown(SRow::Online));
            EXPECT_EQ(cell(page, SRow::Audit)->rightLabel()->text(), "尚未提交审核");
            tapRow(page, SRow::Audit);
            ASSERT_FALSE(editors.isEmpty());
            EXPECT_EQ(editors.last().input.appointType, 1001);
            EXPECT_EQ(editors.last().input.flag, 0);
            settle(600);
        }
        // For kind 6 the recorded audit editor still lies on top of the page, and popping to the
        // root removes both in one step.
        nav->popToRootViewController(false);
        settle(600);
        EXPECT_TRUE(posted.contains(k_Notyfication_back_clinData));
    }

    // A consultation without a profit share cannot go online; with a new partner it can.
    auto* page = new VideoServerVC;
    // Publish is 0, and yet kind 4 can be switched online once a profit share exists; on the
    // detail page the same value hides the online row.
    page->setDocSevListModel(pageService(4, 0, 0));
    push(page);
    tapRow(page, SRow::Online);
    EXPECT_TRUE(textHuds().contains("服务分成未设置，不能上线"));
    // The refusal is made on the page itself, so nothing may reach the server.
    waitForServerIdle();
    EXPECT_EQ(requestCount(kServiceEdit), 0);
    post("changedDivide", asNotificationObject(std::make_shared<DivideModel>()));
    EXPECT_EQ(page->divideStr(), "已设置");

    posted.clear();
    tapRow(page, SRow::Divide);
    // The notification is posted when an editor covers the page, not just when the page is popped.
    EXPECT_TRUE(posted.contains(k_Notyfication_back_clinData));
    ASSERT_EQ(editors.last().editor, ServicePage::Editor::Divide);
    nav->popViewController(false);
    settle(600);
    // Coming back from the editor must not reset the profit share that the notification set.
    EXPECT_EQ(cell(page, SRow::Divide)->rightLabel()->text(), "已设置");

    quint64 mark = hudMark();
    tapRow(page, SRow::Online);
    ASSERT_TRUE(waitForRequests(kServiceEdit, 1));
    EXPECT_EQ(field(lastRequest(kServiceEdit), "online"), "1");
    EXPECT_FALSE(lastRequest(kServiceEdit).has("country"));
    expectClosesAfterSuccess(page, mark);
}

TEST_F(ServicePagesTest, VideoSettingsDeleteWithoutAControl)
{
    auto* page = new VideoServerVC;
    page->setDocSevListModel(pageService(3, 15, 1));
    push(page);
    quint64 mark = hudMark();
    // Called directly because the layout for kind 3 has no delete row to tap. The question, the
    // request and the closing are the same as on the pages that do have one.
    page->deleteBtnClick();
    answerAlert(1);
    ASSERT_TRUE(waitForRequests(kDelete, 1));
    EXPECT_EQ(field(lastRequest(kDelete), "id"), "7001");
    ASSERT_TRUE(harness::waitUntil([&] { return posted.contains(kDeleteDocServiceNotification); }));
    expectClosesAfterSuccess(page, mark);
}

TEST_F(ServicePagesTest, ClinicSettingsUseTheClinicPaths)
{
    // SetUp registers answers for the doctor paths only, so the clinic paths need theirs before
    // the page uses them.
    server().on(kClinicEdit, Answer::envelope(QJsonObject { { "id", 7101 } }));
    server().on(kClinicDelete, Answer::envelope(QJsonValue::Null));
    ClinicServeModel own;
    own.id = 7101;
    own.service_id = 6;
    own.service_name = QStringLiteral("预约服务");
    // Publish 5 keeps the online row hidden until the saved record below raises it to 15.
    own.publish = 5;
    own.price = 80;
    auto* page = new ClinicServerVC;
    page->setClinicServeModel(std::make_shared<ClinicServeModel>(own));
    page->setType(3);
    push(page);
    EXPECT_FALSE(page->isShown(SRow::Online));
    EXPECT_EQ(page->heightForRowAtIndexPath(page->tableView(), page->indexOf(SRow::Online)), 0);
    EXPECT_GT(page->heightForRowAtIndexPath(page->tableView(), page->indexOf(SRow::Delete)), 0);
    EXPECT_EQ(cell(page, SRow::Delete)->leftLabel()->text(), "删除该服务");

    // An editor's save hands back a doctor-service record of the same service; it is taken, and the
    // switch still goes to the clinic's path, without a profit-share check.
    DocSevListModel saved;
    saved.id = 7101;
    saved.service_id = 6;
    saved.service_name = QStringLiteral("预约服务");
    saved.publish = 15;
    saved.price = 90;
    post(kChangedDocServiceNotification, asNotificationObject(std::make_shared<DocSevListModel>(saved)));
    EXPECT_TRUE(page->isShown(SRow::Online));
    EXPECT_EQ(cell(page, SRow::Price)->rightLabel()->text(), "90元");
    shoot(page->tableView(), QStringLiteral("services_clinic"));
    quint64 mark = hudMark();
    tapRow(page, SRow::Online);
    ASSERT_TRUE(waitForRequests(kClinicEdit, 1));
    EXPECT_EQ(field(lastRequest(kClinicEdit), "online"), "1");
    // Price 90 instead of the original 80 shows that the request is built from the record taken
    // from the notification.
    EXPECT_EQ(field(lastRequest(kClinicEdit), "price"), "90");
    EXPECT_FALSE(lastRequest(kClinicEdit).has("country"));
    expectClosesAfterSuccess(page, mark);

    auto* second = new ClinicServerVC;
    // Copies the local record again. The first page had its own copy, so the second starts with
    // the original price and publish.
    second->setClinicServeModel(std::make_shared<ClinicServeModel>(own));
    push(second);
    posted.clear();
    tapRow(second, SRow::Delete);
    mark = hudMark();
    answerAlert(1);
    ASSERT_TRUE(waitForRequests(kClinicDelete, 1));
    EXPECT_EQ(field(lastRequest(kClinicDelete), "id"), "7101");
    expectClosesAfterSuccess(second, mark);
    // A clinic deletion closes the page with the usual message but must not be announced as the
    // deletion of a doctor service.
    EXPECT_FALSE(posted.contains(kDeleteDocServiceNotification));
    waitForServerIdle();
    // One sum covers both pages: neither the switch nor the deletion may have used a doctor path.
    EXPECT_EQ(requestCount(kServiceEdit) + requestCount(kDelete), 0);
}

TEST_F(ServicePagesTest, TheReferralPageLeadsToTheReferralScreens)
{
    auto* page = new ReferralServerVC;
    page->setDocSevListModel(pageService(5, 15, 1));
    int blockRuns = 0;
    page->setOnOffBlock([&] { ++blockRuns; });
    push(page);
    EXPECT_EQ(page->title(), "转诊");
    EXPECT_EQ(cell(page, SRow::Online)->leftLabel()->text(), "下线该服务");
    shoot(page->tableView(), QStringLiteral("services_referral"));

    tapRow(page, SRow::ReferPatient);
    auto* select = qobject_cast<SelectThePatientVC*>(top());
    ASSERT_TRUE(select);
    EXPECT_TRUE(select->hidesBottomBarWhenPushed());
    nav->popViewController(false);
    settle(600);
    // Both rows open the same screen class and differ in the type passed on: 1 for the history and
    // 2 for the income.
    for (const auto& [row, type] : { std::pair { SRow::ReferHistory, 1u }, std::pair { SRow::ReferIncome, 2u } }) {
        tapRow(page, row);
        auto* history = qobject_cast<ReferralHistoryVC*>(top());
        ASSERT_TRUE(history);
        EXPECT_EQ(history->type(), type);
        EXPECT_EQ(history->docSevListModel().id, 7001);
        nav->popViewController(false);
        settle(600);
    }

    // The posted record has the same id and kind but is offline, so the label flips and the
    // following tap sends "1" instead of "0".
    auto changed = pageService(5, 15, 0);
    post(kChangedDocServiceNotification, asNotificationObject(changed));
    EXPECT_EQ(cell(page, SRow::Online)->leftLabel()->text(), "上线该服务");
    quint64 mark = hudMark();
    tapRow(page, SRow::Online);
    ASSERT_TRUE(waitForRequests(kServiceEdit, 1));
    EXPECT_EQ(field(lastRequest(kServiceEdit), "online"), "1");
    ASSERT_TRUE(harness::waitUntil([&] { return blockRuns == 1; }));
    expectClosesAfterSuccess(page, mark);
}

TEST_F(ServicePagesTest, TheSkeletalListOpensBlankDetailsAndTheCatalogue)
{
    server().on(kCatalogue, Answer::envelope(QJsonArray {}));
    auto* list = push(new DoctorServerVC);
    EXPECT_EQ(list->title(), "医生服务");
    EXPECT_EQ(list->numberOfSectionsInTableView(list->baseTable()), 10);
    auto* row = qobject_cast<ServerCell*>(cellAt(list->baseTable(), platform::IndexPath::indexPathForRow(0, 3)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->severContentLab()->text(), "");

    list->didSelectRowAtIndexPath(list->baseTable(), platform::IndexPath::indexPathForRow(0, 3));
    settle(600);
    auto* detail = qobject_cast<OrderDiagnoseViewController*>(top());
    ASSERT_TRUE(detail);
    // The detail page opened from this list has no record at all, so everything it does below must
    // cope with a null one. The price row falls back to zero and an empty unit, "0元/".
    EXPECT_FALSE(detail->docServiceModel());
    EXPECT_EQ(value(detail, Row::Price), "0元/");
    // Without a record these taps must open no editor, preview or sheet and show no message.
    for (const Row r : { Row::Price, Row::Audit, Row::Preview, Row::Share })
        tapRow(detail, r);
    // Calls the switch directly; that it sent nothing is checked by the request count at the end
    // of the test.
    detail->onlineOfoffline("1");
    EXPECT_EQ(top(), detail);
    EXPECT_TRUE(editors.isEmpty());
    EXPECT_TRUE(textHuds().isEmpty());
    nav->popViewController(false);
    settle(600);

    list->addBarAction();
    settle(600);
    EXPECT_TRUE(textHuds().contains("添加"));
    EXPECT_TRUE(qobject_cast<AddServerController*>(top()));
    waitForServerIdle();
    EXPECT_EQ(requestCount(kServiceEdit), 0);
}

TEST_F(ServicePagesTest, AServiceRowShowsItsKindsLabels)
{
    struct Case {
        qint64 kind;
        int offPublic;
        const char* name;
        bool price;
        bool audit;
    };
    // The audit label shows for kind 8 alone, and the price for kinds 8 and 3. Setting off_public
    // to 1 hides both even for kind 8. Kind 0 is the row for adding a service, which uses the
    // custom title in place of the normal one.
    const Case cases[] = {
        { 8, 0, "上门服务", true, true },
        { 3, 0, "视频问诊", true, false },
        { 5, 0, "专家转诊", false, false },
        { 8, 1, "上门服务", false, false },
        { 0, 0, "添加新的自定义服务", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = pageService(c.kind, 0, 0);
        s->off_public = c.offPublic;
        s->service_name = QString::fromUtf8(c.name);
        s->public_descriptions = QStringLiteral("说明");
        ServerCell row;
        row.fillDateWithInfo(*s, static_cast<const ClinicModel*>(nullptr));
        // The cell is never shown on screen, so isVisible() would be false for all its labels.
        // isVisibleTo(&row) tells whether a label would appear if the row did.
        EXPECT_EQ(row.priceLab()->isVisibleTo(&row), c.price);
        EXPECT_EQ(row.publishLab()->isVisibleTo(&row), c.audit);
        // The price text is filled in for every kind, even where the label is hidden.
        EXPECT_EQ(row.priceLab()->text(), "50元/次");
        EXPECT_EQ(row.customTitle()->isVisibleTo(&row), c.kind == 0);
        EXPECT_EQ(row.customTitLab()->isVisibleTo(&row), c.kind != 0);
    }
    // The word "null" is joined on like any other text and gets no special treatment.
    EXPECT_EQ(ServerCell::fillWithaString("a", "null"), "anull");
}

} // namespace
} // namespace servicestest
