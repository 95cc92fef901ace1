/*
 * Drives the audit screen from its inputs to its end: a record and a state code go in, a tap on
 * the submit button leads through local checks and a confirmation to an edit request, and a good
 * answer is posted as a notification and closes the screen. The builders give records that pass
 * the checks, and the cases then spoil single fields. The fixture opens the screen over a plain
 * one, answers its dialog and collects the notifications. Requests and notifications arrive later
 * than the tap, so the tests wait for them before they compare.
 */
#include "App/MainUI.h"
#include "Controllers/Audit/ReviewDetailsViC.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Services/ServicePage.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonObject>
#include <QScrollArea>

namespace reviewdetailstest {
namespace {

using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

// The edit paths the fake server answers. In the table of checks a case names the one it expects,
// or null when nothing may be sent.
constexpr auto kServiceEdit = "/api/doctor/service/edit";
constexpr auto kClinicServiceEdit = "/api/clinic/service/edit";
constexpr auto kClinicEdit = "/api/clinic/edit";
constexpr auto kDoctorEdit = "/api/doctor/edit";

// Fills what the service checks look at: price, times, address and description, so that a case has
// only to clear the field it is about. The publish argument is the state the record is in, and the
// remark is the text shown as the reason at 10.
std::shared_ptr<DocSevListModel> completeService(qint64 publish)
{
    auto s = std::make_shared<DocSevListModel>();
    s->id = 7001;
    s->doctor_id = 101;
    s->clinic_id = 301;
    s->service_id = 3;
    s->service_name = QStringLiteral("上门服务");
    s->price = 50;
    s->publish = publish;
    s->times = QStringLiteral("1,2");
    s->country = QStringLiteral("中国");
    s->city = QStringLiteral("北京市");
    s->address = QStringLiteral("朝阳北路101号");
    s->descriptions = QStringLiteral("说明");
    s->publish_remark = QStringLiteral("请补充服务说明");
    return s;
}

// Name, phone, avatar and idcardverified are what the clinic checks need; spoiling one of them at
// a time gives the four failing clinic cases. The id 302 comes back in the request as clinic_id.
std::shared_ptr<ClinicModel> completeClinic(qint64 publish)
{
    auto c = std::make_shared<ClinicModel>();
    c->id = 302;
    c->name = QStringLiteral("望京医院互联网门诊");
    c->phone = QStringLiteral("010-84701234");
    c->avatar = QStringLiteral("http://127.0.0.1/a.jpg");
    c->idcardverified = 1;
    c->physical = 1;
    c->enabled = 1;
    c->country = QStringLiteral("中国");
    c->publish = publish;
    c->publish_remark = QStringLiteral("证明文件不清晰");
    return c;
}

// Returned by value, unlike the two records above, because the doctor's setter is given the model
// itself. The specialty is held twice, as a name in projects and as a code in projectid; the
// request's projects field carries the code.
DoctorInfoModel completeDoctor(qint64 publish)
{
    DoctorInfoModel d;
    d.id = 101;
    d.realname = QStringLiteral("李明");
    d.title = QStringLiteral("主任医师");
    d.hospital = QStringLiteral("北京朝阳医院");
    d.projects = QStringLiteral("心血管内科");
    d.projectid = QStringLiteral("12");
    d.verfy_status = 1;
    d.avatar = QStringLiteral("http://127.0.0.1/d.jpg");
    d.enabled = 1;
    d.publish = publish;
    d.publish_remark = QStringLiteral("头像不清晰");
    return d;
}

// The audit screen pushed over a plain screen of a signed-in doctor's stack, against the fake server.
class ReviewDetailsTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The token is stored before a screen opens, and the requests are expected to carry it as
        // access_token.
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
        // The screen's kind is also the name of the notification it posts. All three are observed
        // under one owner, so that a single call in TearDown removes them.
        for (const char* kind :
            { ReviewDetailsViC::kServiceKind, ReviewDetailsViC::kClinicKind, ReviewDetailsViC::kDoctorKind })
            Services::notifications().addObserver(
                QString::fromLatin1(kind), &owner, [this](const platform::Notification& n) {
                    posted << qMakePair(n.name, n.object);
                    topWhenPosted = nav->topViewController();
                });
        // Echoes the submitted code, so a request with publish 5 is answered with publish 5. Tests
        // that need another answer register the path again.
        const auto answer = [](const RecordedRequest& r) {
            return Answer::envelope(QJsonObject { { "id", 1 }, { "publish", r.field("publish").toLongLong() } });
        };
        for (const char* path : { kServiceEdit, kClinicServiceEdit, kClinicEdit, kDoctorEdit })
            server().on(QString::fromLatin1(path), answer);
    }
    void TearDown() override
    {
        // The handlers capture this fixture and write to its members, so they are removed before
        // it goes away.
        Services::notifications().removeObserver(&owner);
        WindowTest::TearDown();
    }

    // Kind, state and record are set before the push, so the screen has its inputs by the time it
    // is shown. The stack holds the screen from then on; `screen` is a QPointer and turns null if
    // a pop deletes it.
    ReviewDetailsViC* open(const QString& kind, qint64 flag, const std::function<void(ReviewDetailsViC*)>& give)
    {
        screen = new ReviewDetailsViC;
        screen->setIsFlags(kind);
        screen->setFlag(flag);
        give(screen);
        nav->pushViewController(screen, false);
        settle(400);
        return screen;
    }
    // The appointment type stays 0 for an ordinary service. With kAppointType the screen asks for
    // neither an address nor a description, as the table of checks shows.
    ReviewDetailsViC* openService(const BaseInfoPtr& service, qint64 flag, int appointType = 0)
    {
        return open(QString::fromLatin1(ReviewDetailsViC::kServiceKind), flag, [&](ReviewDetailsViC* s) {
            s->setDocServiceModel(service);
            s->setAppointType(appointType);
        });
    }

    // The last of the visible alerts, or null when there is none, which submitAndAnswer reports as
    // no question.
    static platform::AlertView* topAlert()
    {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    static QStringList textHuds() { return harness::hintHudTexts(); }
    // Taps the button and answers the dialog; the question it asked, or none.
    std::optional<QString> submitAndAnswer(int buttonIndex)
    {
        harness::tap(screen->submitButton());
        settle(300);
        platform::AlertView* alert = topAlert();
        // No dialog is a normal result here: a failing check shows a short text instead and never
        // gets as far as the question.
        if (!alert)
            return std::nullopt;
        // The text is read before the tap, since answering the alert can dismiss and delete it.
        const QString question = alert->message();
        // Button 0 cancels and button 1 confirms.
        harness::tap(alert->buttonAtIndex(buttonIndex));
        settle(300);
        return question;
    }
    int requestsTo(const char* path) { return int(server().requestsTo(QString::fromLatin1(path)).size()); }

    BaseNaviViewController* nav = nullptr;
    QPointer<ReviewDetailsViC> screen;
    QObject owner;
    QList<QPair<QString, QVariant>> posted;
    QPointer<platform::ViewController> topWhenPosted;
};

// Shows one service record in six states. 0, 10, 15 and 18 can be submitted; 5 and 20 share the
// waiting text and have no button. The title of the reason belongs to 10 alone.
TEST_F(ReviewDetailsTest, EachStateShowsItsTextAndOnlyTheSubmittableOnesAButton)
{
    struct Case {
        qint64 flag;
        const char* state;
        const char* button; // none: no button
    };
    const Case cases[] = {
        { 0, "您的资料尚未通过后台审核，无法在用户端显示，请尽快完善资料并提交审核。", "立即提交" },
        { 10, "您的资料未能审核通过。", "我已更新资料，重新提交审核" },
        { 15, "您的资料审核通过。如需修改更新资料，请点击下方的“申请修改资料”按钮", "申请修改资料" },
        { 18, "您已申请修改资料，请尽快完善资料并重新提交审核，您修改的信息将会在审核通过后生效", "立即提交审核" },
        { 5, "您的资料正在审核中，预计要两个工作日,请耐心等待。", nullptr },
        { 20, "您的资料正在审核中，预计要两个工作日,请耐心等待。", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        openService(completeService(c.flag), c.flag);
        EXPECT_EQ(screen->stateLabel()->text(), QString::fromUtf8(c.state));
        // Both sides are reduced to present or absent, so a missing button and an unexpected one
        // both fail. The title is read only where the case expects a button.
        EXPECT_EQ(bool(screen->submitButton()), c.button != nullptr);
        if (c.button) {
            EXPECT_EQ(screen->submitButton()->title(), QString::fromUtf8(c.button));
        }
        EXPECT_EQ(bool(harness::findByText(screen, QString::fromUtf8(ReviewDetailsViC::kReasonTitle))), c.flag == 10);
        if (c.flag == 0 || c.flag == 10 || c.flag == 15 || c.flag == 5)
            harness::screenshot(window, QStringLiteral("audit-%1").arg(c.flag));
        // Takes the screen off again, so that the next state opens over the same plain screen.
        nav->popViewController(false);
        settle(400);
    }
}

TEST_F(ReviewDetailsTest, AtTenTheReasonIsTheRemarkOfTheRecordOfTheKind)
{
    // The three builders carry three different remarks, so a reason taken from the wrong record
    // cannot match.
    openService(completeService(10), 10);
    ASSERT_TRUE(screen->reasonLabel());
    EXPECT_EQ(screen->reasonLabel()->text(), QStringLiteral("请补充服务说明"));
    nav->popViewController(false);
    open(QString::fromLatin1(ReviewDetailsViC::kClinicKind), 10,
        [](ReviewDetailsViC* s) { s->setClinicModel(completeClinic(10)); });
    EXPECT_EQ(screen->reasonLabel()->text(), QStringLiteral("证明文件不清晰"));
    nav->popViewController(false);
    open(QString::fromLatin1(ReviewDetailsViC::kDoctorKind), 10,
        [](ReviewDetailsViC* s) { s->setDocInfoModel(completeDoctor(10)); });
    EXPECT_EQ(screen->reasonLabel()->text(), QStringLiteral("头像不清晰"));
}

// Kind × record → the path and code sent, or the first failing message.
TEST_F(ReviewDetailsTest, ChecksThenConfirmationThenTheRecordWithTheNextCode)
{
    using Give = std::function<void(ReviewDetailsViC*)>;
    // The change is applied once, while the table is built; the function returned only hands the
    // finished record to a screen. An empty change leaves the record complete.
    const auto service
        = [](qint64 publish, const std::function<void(DocSevListModel&)>& change = {}, int appointType = 0) -> Give {
        auto s = completeService(publish);
        if (change)
            change(*s);
        // Captured by value, because the function is kept in the table and runs long after this
        // call has returned.
        return [s, appointType](ReviewDetailsViC* screen) {
            screen->setDocServiceModel(s);
            screen->setAppointType(appointType);
        };
    };
    const auto clinic = [](qint64 publish, const std::function<void(ClinicModel&)>& change = {}) -> Give {
        auto c = completeClinic(publish);
        if (change)
            change(*c);
        return [c](ReviewDetailsViC* screen) { screen->setClinicModel(c); };
    };
    const auto doctor = [](qint64 publish, const std::function<void(DoctorInfoModel&)>& change = {}) -> Give {
        DoctorInfoModel d = completeDoctor(publish);
        if (change)
            change(d);
        return [d](ReviewDetailsViC* screen) { screen->setDocInfoModel(d); };
    };
    // Price 0 and the absent address and description pass because the type is kAppointType. The
    // record decides the path: an appointment held in a DocSevListModel goes to kServiceEdit, this
    // one to kClinicServiceEdit.
    const auto clinicService = [](qint64 publish) -> Give {
        auto s = std::make_shared<ClinicServeModel>();
        s->id = 8002;
        s->clinic_id = 301;
        s->price = 0;
        s->publish = publish;
        s->times = QStringLiteral("3");
        return [s](ReviewDetailsViC* screen) {
            screen->setDocServiceModel(s);
            screen->setAppointType(ReviewDetailsViC::kAppointType);
        };
    };
    struct Case {
        const char* name;
        const char* kind;
        qint64 flag;
        Give give;
        const char* path; // none: nothing is sent
        const char* code;
        const char* message; // the failing check, or the confirmation asked
    };
    // The code sent follows from the state: 0 and 10 give 5, 15 gives 18, and 18 gives 20. At 15
    // the doctor only asks for leave to change the record, so the checks are skipped: a price of
    // -1 goes through there with code 18, while the appointment at 0 with the same price is
    // stopped.
    const Case cases[] = {
        { "service at 0", ReviewDetailsViC::kServiceKind, 0, service(0), kServiceEdit, "5",
            ReviewDetailsViC::kServiceQuestion },
        { "service at 10", ReviewDetailsViC::kServiceKind, 10, service(10), kServiceEdit, "5",
            ReviewDetailsViC::kServiceQuestion },
        { "service at 15 skips the checks", ReviewDetailsViC::kServiceKind, 15,
            service(15, [](DocSevListModel& s) { s.price = -1; }), kServiceEdit, "18",
            ReviewDetailsViC::kChangeQuestion },
        { "service at 18", ReviewDetailsViC::kServiceKind, 18, service(18), kServiceEdit, "20",
            ReviewDetailsViC::kServiceQuestion },
        { "appointment at price 0 without address or description", ReviewDetailsViC::kServiceKind, 0,
            service(
                0,
                [](DocSevListModel& s) {
                    // 0 counts as a price that has been set; the next case shows that -1 does not.
                    s.price = 0;
                    s.country.clear();
                    s.city.clear();
                    s.address.clear();
                    s.descriptions.clear();
                },
                ReviewDetailsViC::kAppointType),
            kServiceEdit, "5", ReviewDetailsViC::kServiceQuestion },
        { "appointment at price -1", ReviewDetailsViC::kServiceKind, 0,
            service(
                0, [](DocSevListModel& s) { s.price = -1; }, ReviewDetailsViC::kAppointType),
            nullptr, nullptr, "请先设置价格" },
        { "no times", ReviewDetailsViC::kServiceKind, 0, service(0, [](DocSevListModel& s) { s.times.clear(); }),
            nullptr, nullptr, "请先设置时间" },
        { "a city alone is an address", ReviewDetailsViC::kServiceKind, 0,
            service(0,
                [](DocSevListModel& s) {
                    // The city 北京市 stays, and that is enough to pass. The next case clears it too
                    // and is stopped at the address.
                    s.country.clear();
                    s.address.clear();
                }),
            kServiceEdit, "5", ReviewDetailsViC::kServiceQuestion },
        { "no address", ReviewDetailsViC::kServiceKind, 0,
            service(0,
                [](DocSevListModel& s) {
                    s.country.clear();
                    s.address.clear();
                    s.city.clear();
                }),
            nullptr, nullptr, "请先设置地址" },
        { "a picture alone is a description", ReviewDetailsViC::kServiceKind, 0,
            service(0,
                [](DocSevListModel& s) {
                    // Either a text or a picture satisfies the description check. The case after
                    // this one has neither and is stopped.
                    s.descriptions.clear();
                    s.images = QStringLiteral("http://127.0.0.1/p.jpg");
                }),
            kServiceEdit, "5", ReviewDetailsViC::kServiceQuestion },
        { "no description", ReviewDetailsViC::kServiceKind, 0,
            service(0, [](DocSevListModel& s) { s.descriptions.clear(); }), nullptr, nullptr, "请先设置服务描述" },
        { "a clinic's own service", ReviewDetailsViC::kServiceKind, 0, clinicService(0), kClinicServiceEdit, "5",
            ReviewDetailsViC::kServiceQuestion },
        { "clinic at 0", ReviewDetailsViC::kClinicKind, 0, clinic(0), kClinicEdit, "5",
            ReviewDetailsViC::kClinicQuestion },
        { "clinic at 15", ReviewDetailsViC::kClinicKind, 15, clinic(15), kClinicEdit, "18",
            ReviewDetailsViC::kChangeQuestion },
        { "clinic without a name", ReviewDetailsViC::kClinicKind, 0, clinic(0, [](ClinicModel& c) { c.name.clear(); }),
            nullptr, nullptr, "请设置诊所名称" },
        { "clinic without documents", ReviewDetailsViC::kClinicKind, 0,
            clinic(0, [](ClinicModel& c) { c.idcardverified = 0; }), nullptr, nullptr, "您的诊所还未提交证明文件" },
        { "clinic without a phone", ReviewDetailsViC::kClinicKind, 10,
            clinic(10, [](ClinicModel& c) { c.phone.clear(); }), nullptr, nullptr, "请设置客服电话" },
        { "clinic without a picture", ReviewDetailsViC::kClinicKind, 0,
            clinic(0, [](ClinicModel& c) { c.avatar.clear(); }), nullptr, nullptr, "请设置诊所头像" },
        { "doctor at 18", ReviewDetailsViC::kDoctorKind, 18, doctor(18), kDoctorEdit, "20",
            ReviewDetailsViC::kDoctorQuestion },
        { "doctor without certification", ReviewDetailsViC::kDoctorKind, 0,
            doctor(0, [](DoctorInfoModel& d) { d.verfy_status = 0; }), nullptr, nullptr, "请先设置资质认证" },
        { "doctor without a title", ReviewDetailsViC::kDoctorKind, 0,
            doctor(0, [](DoctorInfoModel& d) { d.title.clear(); }), nullptr, nullptr, "请先设置职称" },
        { "doctor without a picture", ReviewDetailsViC::kDoctorKind, 0,
            doctor(0, [](DoctorInfoModel& d) { d.avatar.clear(); }), nullptr, nullptr, "请先设置个人头像" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case waits for exactly one notification, so those of the case before must be gone.
        posted.clear();
        // The server's count runs on through the whole test, so a case compares with the number
        // before it. Cases that send nothing are counted on kServiceEdit.
        const int before = requestsTo(c.path ? c.path : kServiceEdit);
        open(QString::fromLatin1(c.kind), c.flag, c.give);
        const std::optional<QString> question = submitAndAnswer(1);
        if (!c.path) {
            EXPECT_FALSE(question);
            // On failure the texts that were on screen are printed, joined by a bar, which shows
            // which other check stopped the record.
            EXPECT_TRUE(textHuds().contains(QString::fromUtf8(c.message))) << textHuds().join(u'|').toStdString();
            // A request sent by mistake could still be under way, so the count is compared only
            // once the server is idle.
            ASSERT_TRUE(waitForServerIdle());
            EXPECT_EQ(requestsTo(kServiceEdit), before);
        } else {
            // The question is an optional; if no dialog came up, the comparison is simply false
            // and the case fails without reading an empty value.
            EXPECT_EQ(question, QString::fromUtf8(c.message));
            ASSERT_TRUE(harness::waitUntil([&] { return requestsTo(c.path) == before + 1; }));
            // Several cases share a path, so this case's request is the last one there.
            const RecordedRequest sent = server().requestsTo(QString::fromLatin1(c.path)).last();
            EXPECT_EQ(sent.field("publish"), QString::fromLatin1(c.code));
            EXPECT_EQ(sent.field("access_token"), QStringLiteral("tok-1"));
            ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 1; }));
            EXPECT_EQ(posted[0].first, QString::fromLatin1(c.kind));
        }
        nav->popToRootViewController(false);
        // After a success the screen closes itself about a second later. The wait is longer than
        // that, so that the delayed close is over before the next case opens its screen.
        settle(1200);
    }
}

TEST_F(ReviewDetailsTest, EachKindSendsItsOwnFields)
{
    openService(completeService(0), 0);
    submitAndAnswer(1);
    ASSERT_TRUE(harness::waitUntil([&] { return requestsTo(kServiceEdit) == 1; }));
    const RecordedRequest service = server().requestsTo(kServiceEdit).last();
    // The record does have a country, 中国, but the service request leaves it out and sends the
    // city.
    EXPECT_FALSE(service.has("country"));
    EXPECT_EQ(service.field("id"), QStringLiteral("7001"));
    EXPECT_EQ(service.field("city"), QStringLiteral("北京市"));
    nav->popToRootViewController(false);
    settle(1200);

    open(QString::fromLatin1(ReviewDetailsViC::kClinicKind), 0,
        [](ReviewDetailsViC* s) { s->setClinicModel(completeClinic(0)); });
    submitAndAnswer(1);
    ASSERT_TRUE(harness::waitUntil([&] { return requestsTo(kClinicEdit) == 1; }));
    const RecordedRequest clinic = server().requestsTo(kClinicEdit).last();
    // province and district are in the list although completeClinic does not set them: the clinic
    // request names its fields whether or not they are filled.
    const QStringList clinicKeys { "access_token", "clinic_id", "avatar", "name", "phone", "descriptions", "physical",
        "country", "province", "city", "latitude", "longitude", "district", "address", "enabled", "project",
        "publish" };
    QStringList sentKeys = clinic.keys();
    sentKeys.removeAll(QStringLiteral("ver")); // the request layer's own
    // Comparing two QStringLists also compares their order, so a field that moves fails here just
    // like one that is missing or added.
    EXPECT_EQ(sentKeys, clinicKeys);
    EXPECT_EQ(clinic.field("clinic_id"), QStringLiteral("302"));
    nav->popToRootViewController(false);
    settle(1200);

    open(QString::fromLatin1(ReviewDetailsViC::kDoctorKind), 0,
        [](ReviewDetailsViC* s) { s->setDocInfoModel(completeDoctor(0)); });
    submitAndAnswer(1);
    ASSERT_TRUE(harness::waitUntil([&] { return requestsTo(kDoctorEdit) == 1; }));
    const RecordedRequest doctor = server().requestsTo(kDoctorEdit).last();
    EXPECT_EQ(doctor.field("doctor_id"), QStringLiteral("101"));
    // This is the code from projectid, not the name 心血管内科 that the record has in its own projects
    // field.
    EXPECT_EQ(doctor.field("projects"), QStringLiteral("12"));
    EXPECT_EQ(doctor.field("publish"), QStringLiteral("5"));
}

TEST_F(ReviewDetailsTest, CancelSendsNothing)
{
    openService(completeService(0), 0);
    EXPECT_EQ(submitAndAnswer(0), QString::fromUtf8(ReviewDetailsViC::kServiceQuestion));
    // Waits until nothing is under way, so that a request sent despite the cancel would be counted
    // below.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestsTo(kServiceEdit), 0);
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(ReviewDetailsTest, SuccessPostsTheWholeAnswerAndClosesASecondLater)
{
    // Replaces the echoing answer, because the test also looks for the status and the message
    // around the data.
    server().on(
        kServiceEdit, Answer::envelope(QJsonObject { { "id", 7001 }, { "publish", 5 } }, 200, QStringLiteral("成功")));
    openService(completeService(0), 0);
    submitAndAnswer(1);
    ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 1; }));
    // The notification carries the whole answer, status and message included, and not just its
    // data.
    const QJsonObject answer = posted[0].second.toJsonObject();
    EXPECT_EQ(answer.value("status").toInt(), 200);
    EXPECT_EQ(answer.value("msg").toString(), QStringLiteral("成功"));
    EXPECT_EQ(answer.value("data").toObject().value("publish").toInt(), 5);
    // The listener's side of the same answer: ServicePage reads the new code for service 7001 out
    // of the object posted.
    EXPECT_EQ(ServicePage::auditedPublish(posted[0].second, 7001), 5);
    // The waits add up: the done text is looked for after 100 ms, the screen must still be there
    // after 700 and gone after 1500, which leaves room on both sides of one second.
    settle(100);
    EXPECT_TRUE(textHuds().contains(QString::fromUtf8(ReviewDetailsViC::kDoneText)));
    EXPECT_EQ(nav->topViewController(), screen);
    settle(600);
    EXPECT_EQ(nav->topViewController(), screen) << "still there before the second is over";
    settle(800);
    // If the pop has deleted the screen, the QPointer is null by now; that also differs from the
    // screen on top.
    EXPECT_NE(nav->topViewController(), screen);
}

TEST_F(ReviewDetailsTest, FailureSaysSoAndTheButtonWorksAgain)
{
    // An answer with status 500 and no data, which the screen must treat as a failure.
    server().on(kServiceEdit, Answer::envelope(QJsonValue::Undefined, 500, QStringLiteral("服务器繁忙")));
    openService(completeService(0), 0);
    submitAndAnswer(1);
    ASSERT_TRUE(
        harness::waitUntil([&] { return textHuds().contains(QString::fromUtf8(ReviewDetailsViC::kFailedText)); }));
    EXPECT_TRUE(posted.isEmpty());
    // Well past the second after which a success would have closed the screen, so staying on top
    // means that no close was started.
    settle(2000);
    EXPECT_EQ(nav->topViewController(), screen);
    // The same screen submits again, now with a good answer. The question coming up a second time
    // shows that the failure left the button usable.
    server().on(kServiceEdit, Answer::envelope(QJsonObject { { "id", 7001 }, { "publish", 5 } }));
    EXPECT_EQ(submitAndAnswer(1), QString::fromUtf8(ReviewDetailsViC::kServiceQuestion));
    ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 1; }));
}

TEST_F(ReviewDetailsTest, TheServicePagesAuditRowOpensTheScreenWithItsInputs)
{
    // Registers the app's own makers, so that the screen below is built as it is for the real
    // service page.
    MainUI::connectServiceEditors();
    ServicePage::EditorInput input;
    input.service = completeService(18);
    input.flag = 18;
    input.appointType = ServicePage::kAppointType;
    platform::ViewController* made = ServicePage::makeEditor(ServicePage::Editor::Audit, input);
    auto* audit = qobject_cast<ReviewDetailsViC*>(made);
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->isFlags(), QString::fromLatin1(ReviewDetailsViC::kServiceKind));
    EXPECT_EQ(audit->flag(), 18);
    // The type goes in as ServicePage's constant and is compared with the screen's own, which ties
    // the two together; the eased checks for appointments depend on it.
    EXPECT_EQ(audit->appointType(), ReviewDetailsViC::kAppointType);
    // This screen was never pushed, so no stack owns it and the test deletes it.
    delete made;
    // The maker is held statically and would last beyond this test; an empty one takes it off
    // again.
    ServicePage::setEditorMaker(ServicePage::Editor::Audit, {});
}

// The local stand-in service moves a service's audit state with what the screen sends.
TEST_F(ReviewDetailsTest, TheDemoServiceMovesTheAuditState)
{
    standin::DemoService demo;
    // Takes over from the echoing answers, since this service keeps state: a code submitted here
    // is seen when the list is next asked for.
    demo.install(server());
    // The client secret is read from the service's own fixture, so the test holds no copy of it.
    const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
    const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
        RequestParams { { "grant_type", QVariant("password") }, { "client_id", QVariant("qrv_doctor") },
            { "client_secret", QVariant(oauth.value("doctor_client_secret").toString()) },
            { "username", QVariant("13800000001") }, { "password", QVariant("demo1234") } });
    ASSERT_TRUE(grant.answer);
    const QString token = grant.answer->value("access_token").toString();
    // The screen takes its token from the defaults, so the one just granted replaces tok-1 before
    // the screen opens.
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), token);
    // Asks the server for the list on every call, so the result is the state held there at that
    // moment. Null when the id is not in the list or no list came back.
    const auto service = [&](qint64 id) -> std::shared_ptr<DocSevListModel> {
        const harness::RequestOutcome list = harness::sendRequest("/api/doctor/service/list",
            RequestParams {
                { "access_token", QVariant(token) }, { "doctor_id", QVariant(101) }, { "clinic_id", QVariant(301) } },
            RecordClass::of<DocSevListModel>());
        for (const BaseInfoPtr& row : list.list.value_or(RecordList {}))
            if (auto s = record_cast<DocSevListModel>(row); s && s->id == id)
                return s;
        return nullptr;
    };
    const std::shared_ptr<DocSevListModel> rejected = service(7104);
    ASSERT_TRUE(rejected);
    openService(rejected, rejected->publish);
    EXPECT_EQ(screen->reasonLabel()->text(), rejected->publish_remark);
    // With an empty remark the comparison above could pass without a reason being shown.
    EXPECT_FALSE(rejected->publish_remark.isEmpty());
    nav->popViewController(false);

    const std::shared_ptr<DocSevListModel> changing = service(7103);
    ASSERT_TRUE(changing);
    // The starting point matters: only from 18 does the submission send the 20 expected below.
    ASSERT_EQ(changing->publish, 18);
    openService(changing, 18);
    EXPECT_EQ(submitAndAnswer(1), QString::fromUtf8(ReviewDetailsViC::kServiceQuestion));
    ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 1; }));
    EXPECT_EQ(ServicePage::auditedPublish(posted[0].second, 7103), 20);
    // Read from the list again, which shows that the service itself has moved and not just the
    // answer it gave.
    EXPECT_EQ(service(7103)->publish, 20);
}

} // namespace
} // namespace reviewdetailstest
