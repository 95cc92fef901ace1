/*
 * Covers profit sharing from two sides. The first fixture feeds scripted answers to the list of
 * cooperative services and follows a row to its members and on to the preview page, with separate
 * checks of cell layout and colour. The second installs the demo service on the test server, logs
 * in for a token and calls the endpoints directly, so edits, deletes and invitations are checked
 * by reading the shares back. Its last test checks the configuration the demo writes and the
 * address book that is read through it.
 */
#include "ServicesFixture.h"
#include "SettledShot.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Services/CooperationServerCell.h"
#include "Controllers/Services/CooperationService.h"
#include "Controllers/Services/PartenerDivideCell.h"
#include "Controllers/Services/PartnerDivideVC.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Platform/Config.h"
#include "Platform/kits/AddressBook.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"
#include "standin/DemoService.h"

#include <QFile>
#include <QLabel>
#include <QSet>

namespace servicestest {
namespace {

constexpr auto kCooperative = "/api/cooperative/list";

// The percentage is text, which lets a test send one that is not a number.
QJsonObject share(const QString& name, const QString& percent, int type)
{
    return QJsonObject { { "realname", name }, { "percent", percent }, { "type", type } };
}

// The cooperative services list pushed over a recording screen, against the fake server.
class CooperationTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        signIn();
    }

    CooperationService* open()
    {
        // Taken first because the empty-state test opens the list three times on one fixture and
        // the counts add up.
        const int before = requestCount(kCooperative);
        screen = new CooperationService;
        nav = showInNavigation(new harness::RecordingScreen);
        nav->pushViewController(screen, false);
        // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(waitForRequests(kCooperative, before + 1));
        harness::waitForServerIdle(server());
        settle(600);
        return screen;
    }
    // The count keeps growing during a test, so it is compared with an earlier reading.
    int loadedPosts() const
    {
        return Services::notifications().postCount(QStringLiteral("k_Notyfication_Partner_Coorperation"));
    }

    QPointer<CooperationService> screen;
};

TEST_F(CooperationTest, AnEmptyOrFailedListShowsTheEmptyState)
{
    struct Case {
        Answer answer;
        const char* shows; // null: no HUD
    };
    // An empty list is no error and shows no HUD. An error with an empty message falls back to the
    // general network text, while one with a message shows that message.
    const Case cases[] = {
        { Answer::envelope(QJsonArray {}), nullptr },
        { Answer::envelope(QJsonValue::Undefined, 500, ""), "网络过慢，请稍候重试" },
        { Answer::envelope(QJsonValue::Undefined, 400, "无权查看"), "无权查看" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows ? c.shows : "empty");
        server().on(kCooperative, c.answer);
        const int before = loadedPosts();
        open();
        EXPECT_EQ(lastRequest(kCooperative).field("access_token"), "token-1");
        EXPECT_TRUE(screen->dataList().isEmpty());
        EXPECT_TRUE(screen->faceImgView()->isVisible());
        EXPECT_TRUE(screen->statusLab()->isVisible());
        // One notification per load, whether it succeeded or failed, so a listener is not left
        // waiting after an error.
        EXPECT_EQ(loadedPosts(), before + 1);
        if (c.shows) {
            EXPECT_TRUE(textHuds().contains(QString::fromUtf8(c.shows)));
        } else {
            settledShot(window, QStringLiteral("cooperation_empty"), [this](qint64 ms) { settle(ms); });
        }
        // Closes this list before the next round opens a new one; the pause lets the HUD go.
        nav->popViewController(false);
        settle(2000);
    }
}

TEST_F(CooperationTest, TheListOpensTheMembersLargestShareFirst)
{
    // The shares are sent out of order, one of them unreadable and with an unknown type, to try
    // the sorting and the badges. The second service has no dividend key at all.
    const QJsonObject first { { "id", 7201 }, { "service_id", 0 }, { "service_name", "术后康复指导" },
        { "price", 12.5 }, { "clinic_name", "望京医院互联网门诊" }, { "doctor_name", "张伟" }, { "publish", 15 },
        { "dividend",
            QJsonArray {
                share("赵双", "20", 1), share("张伟", "50", 2), share("李明", "30", 3), share("无名", "abc", 4) } } };
    const QJsonObject second { { "id", 7202 }, { "service_id", 4 }, { "service_name", "图文咨询" }, { "price", 0 },
        { "clinic_name", "null" }, { "doctor_name", "赵双" }, { "publish", 5 } };
    server().on(kCooperative, Answer::envelope(QJsonArray { first, second }));
    open();
    ASSERT_EQ(screen->dataList().size(), 2);
    EXPECT_FALSE(screen->faceImgView()->isVisible());
    settledShot(window, QStringLiteral("cooperation_list"), [this](qint64 ms) { settle(ms); });

    // Prices are shown with one decimal, even when they are zero.
    const char* prices[] = { "12.5元", "0.0元" };
    for (int i = 0; i < 2; ++i) {
        auto* cell = qobject_cast<CooperationServerCell*>(
            screen->baseTable()->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(i, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->priceLabel()->text(), QString::fromUtf8(prices[i]));
        // Green is expected in the second row too: its clinic name came as the text "null", which
        // was cleaned before it reached the cell.
        EXPECT_EQ(cell->whosClinicLab()->attributedText().colorAt(0), AppStyle::kGreen);
        // The row is as high as the filled cell says.
        EXPECT_EQ(cell->cellHeight(), CooperationServerCell::heightForModel(screen->dataList()[i]));
    }

    screen->didSelectRowAtIndexPath(screen->baseTable(), platform::IndexPath::indexPathForRow(0, 0));
    settle(600);
    auto* detail = qobject_cast<PartnerDivideVC*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(qobject_cast<QLabel*>(detail->navigationItem()->titleView())->text(), "分成");
    QStringList percents;
    QStringList badges;
    // The members are in section 1; section 0 holds the service itself, whose row is opened
    // further down.
    for (int i = 0; i < 4; ++i) {
        auto* cell = qobject_cast<PartenerDivideCell*>(
            detail->baseTable()->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(i, 1)));
        ASSERT_TRUE(cell);
        percents << cell->percentLabel()->text();
        // A hidden badge is noted as an empty string, so the list keeps one entry per member.
        badges << (cell->badgeLabel()->isVisible() ? cell->badgeLabel()->text() : QString());
    }
    // From 20, 50, 30 and "abc" the order becomes 50, 30, 20, and the unreadable share counts as 0
    // and comes last.
    EXPECT_EQ(percents, (QStringList { "50.0%", "30.0%", "20.0%", "0.0%" }));
    // The badges move with their members: the 50 share has type 2, the 30 type 3 and the 20 type
    // 1. Type 4 has no badge.
    EXPECT_EQ(badges, (QStringList { "医生", "合作伙伴", "管理员", "" }));
    settledShot(window, QStringLiteral("cooperation_detail"), [this](qint64 ms) { settle(ms); });

    detail->didSelectRowAtIndexPath(detail->baseTable(), platform::IndexPath::indexPathForRow(0, 0));
    settle(600);
    auto* web = qobject_cast<WebViewController*>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "服务预览");
    // The address ends with 7201, the id of the service whose row was opened first.
    EXPECT_TRUE(web->webUrlString().endsWith("/preview/service/7201"));
    EXPECT_TRUE(web->coopDivideModel());
}

TEST_F(CooperationTest, ANullNameLeavesTheCaptionUncoloured)
{
    // The mapper cleans a "null" of the answer; a record made otherwise may still carry one.
    CooperationDivideModel model;
    model.clinic_name = QStringLiteral("null");
    model.doctor_name = QStringLiteral("张伟");
    CooperationServerCell cell;
    cell.fillDataWithModel(model);
    EXPECT_EQ(cell.whosClinicLab()->text(), "诊所：null");
    // The text is still shown, but not in the colour. The doctor's caption in the same cell keeps
    // its green, so each label is judged by its own name.
    EXPECT_NE(cell.whosClinicLab()->attributedText().colorAt(0), AppStyle::kGreen);
    EXPECT_EQ(cell.doctorNameLab()->attributedText().colorAt(0), AppStyle::kGreen);
    // QRect::bottom() is y + height - 1, so adding 1 gives the true lower edge; the remaining 5 is
    // the gap between the labels.
    EXPECT_EQ(cell.doctorNameLab()->y(), cell.whosClinicLab()->geometry().bottom() + 1 + 5);
}

TEST_F(CooperationTest, ABadgeFitsItsRole)
{
    // The widths follow the captions seen in the list test: 管理员 has three characters and 48, 医生
    // two and 32, 合作伙伴 four and 64, which is 16 for each character.
    for (const auto& [type, width] : std::initializer_list<std::pair<int, int>> { { 1, 48 }, { 2, 32 }, { 3, 64 } }) {
        PartenerDivideCell cell;
        DivideModel m;
        m.realname = QStringLiteral("李明");
        m.type = type;
        cell.fillDataWithDivideModel(m);
        EXPECT_EQ(cell.badgeLabel()->width(), width);
        // As with bottom(), right() is one less than the true edge, so the badge starts 5 after
        // the name.
        EXPECT_EQ(cell.badgeLabel()->x(), cell.nameLabel()->geometry().right() + 1 + 5);
    }
}

// The demo service's side of the profit shares.
class DemoDividendsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
        // The client secret is read from the demo's own fixture, so the login keeps matching if
        // that fixture changes.
        const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
        const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
            RequestParams { { "grant_type", QVariant("password") }, { "client_id", QVariant("qrv_doctor") },
                { "client_secret", QVariant(oauth.value("doctor_client_secret").toString()) },
                { "username", QVariant("13800000001") }, { "password", QVariant("demo1234") } });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // token.
        ASSERT_TRUE(grant.answer);
        token = grant.answer->value("access_token").toString();
    }
    // Adds the token ahead of the caller's parameters. With a record class the caller reads typed
    // records from list or result; without one it reads the raw JSON in answer.
    harness::RequestOutcome call(const char* path, RequestParams params, const RecordClass* cls = nullptr)
    {
        RequestParams withToken { { "access_token", QVariant(token) } };
        for (const RequestParams::Pair& pair : params.pairs())
            withToken.add(pair.first, pair.second);
        return harness::sendRequest(QString::fromLatin1(path), withToken, cls);
    }
    // Reads the shares back from the service as member=percent, so a check sees what was kept
    // rather than what was sent. A call that gives no list yields an empty result instead of a
    // crash.
    QStringList percents()
    {
        QStringList out;
        const auto list
            = call("/api/dividend/list", { { "doctor_service_id", QVariant("7001") } }, RecordClass::of<DivideModel>());
        for (const auto& m : records_cast<DivideModel>(list.list.value_or(RecordList())))
            out << m->member_id + u'=' + m->percent;
        return out;
    }

    std::unique_ptr<standin::DemoService> demo;
    QString token;
};

TEST_F(DemoDividendsTest, SharesAreKeptDeletedAndAdded)
{
    EXPECT_EQ(
        call("api/dividend/percentage", {}).answer->value("data").toObject().value("doctor_percentage").toString(),
        "0.7");
    // Ids and percentages are matched by position: 201 gets 50, 103 gets nothing and 9 gets 12.5.
    // The empty middle part must keep its place, or 12.5 would slide to member 103.
    EXPECT_EQ(call("/api/dividend/edit",
                  { { "user_ids", QVariant("201,103,9") }, { "percents", QVariant("50,,12.5") },
                      { "doctor_service_id", QVariant("7001") } })
                  .status,
        200);
    EXPECT_EQ(percents(), (QStringList { "201=50", "103=", "9=12.5" }));

    const harness::RequestOutcome refused = call("/api/dividend/delete", { { "dividend_id", QVariant("61") } });
    EXPECT_EQ(refused.status, 400);
    EXPECT_FALSE(refused.msg.value_or(QString()).isEmpty());
    EXPECT_EQ(call("/api/dividend/delete", { { "dividend_id", QVariant("63") } }).status, 200);
    // Deleting 63 took out member 9, and the refused delete of 61 changed nothing.
    EXPECT_EQ(percents(), (QStringList { "201=50", "103=" }));

    const auto unknown = call("/api/dividend/invite",
        { { "doctor_service_id", QVariant("7001") }, { "realname", QVariant("李娜") },
            { "mobile", QVariant("13912345678") } });
    // The same status that makes the add-partner screen offer an invitation.
    EXPECT_EQ(unknown.status, 400);
    const auto known = call("/api/dividend/invite",
        { { "doctor_service_id", QVariant("7001") }, { "realname", QVariant("张伟") },
            { "mobile", QVariant("13800000004") } },
        RecordClass::of<DivideModel>());
    ASSERT_EQ(known.status, 200);
    EXPECT_EQ(record_cast<DivideModel>(known.result)->type, 3);
    // Two shares were left after the delete, and the invited partner makes three.
    EXPECT_EQ(percents().size(), 3);

    const auto link = [&] {
        return call("/api/invite/link",
            { { "clinic_id", QVariant(301) }, { "type", QVariant("2") }, { "other_id", QVariant(7001) } })
            .answer->value("data")
            .toObject()
            .value("id")
            .toInteger();
    };
    const qint64 firstId = link();
    // Asks for a second link, whose id must be higher than the first, so an earlier invitation's
    // id is not handed out again.
    EXPECT_GT(link(), firstId);
}

TEST_F(DemoDividendsTest, TheDemoDoctorSharesInTwoServicesOfOtherClinics)
{
    const auto list = call("/api/cooperative/list", {}, RecordClass::of<CooperationDivideModel>());
    const auto rows = records_cast<CooperationDivideModel>(list.list.value_or(RecordList()));
    ASSERT_EQ(rows.size(), 2);
    QSet<int> types;
    for (const auto& row : rows) {
        // Clinic 301 counts as the doctor's own, so it must not appear among the services shared
        // by others.
        EXPECT_NE(row->clinic_id, 301);
        for (const DivideModel& m : row->dividend)
            types << m.type;
    }
    // The roles are gathered over both services, so neither has to contain all three.
    EXPECT_EQ(types, (QSet<int> { 1, 2, 3 }));
}

TEST_F(DemoDividendsTest, TheWrittenConfigurationNamesTheDemoContacts)
{
    const QString path = tempPath() + QStringLiteral("/app/config.ini");
    // The path is in the test's temporary folder. The file is then read through platform::Config,
    // so the test also proves that what was written can be parsed.
    ASSERT_TRUE(demo->writeAppConfig(path, server().baseUrl()));
    const platform::Config config = platform::Config::fromFile(path);
    QFile file(config.value(QStringLiteral("addressbook/file")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<platform::AddressBookPerson> demoPeople = platform::AddressBook::readVCards(file);
    QStringList phones;
    for (const platform::AddressBookPerson& person : demoPeople)
        phones << person.phones;
    // The numbers keep the form they have in the file, with dashes, spaces or country code, so the
    // picker gets both kinds that its own test handles: one it can reduce to eleven digits and one
    // it refuses.
    for (const char* phone : { "13800000003", "13912345678", "138-0000-0004", "+86 138 0000 0005" })
        EXPECT_TRUE(phones.contains(QString::fromUtf8(phone))) << phone;

    // The app's book reads the configured file without asking; a missing file holds nobody.
    const auto read = [] {
        // The outer optional tells whether the callback has run, the inner one whether access was
        // given. A single level could not tell a refusal from an answer still to come.
        std::optional<std::optional<QList<platform::AddressBookPerson>>> got;
        platform::LocalAddressBook().requestAccess(nullptr, [&got](const auto& people) { got.emplace(people); });
        EXPECT_TRUE(harness::waitUntil([&] { return got.has_value(); }));
        // If the callback never came, this reads as a refusal and the caller's assertion fails.
        return got.value_or(std::nullopt);
    };
    setSetting(QStringLiteral("addressbook/file"), file.fileName());
    const auto people = read();
    ASSERT_TRUE(people);
    EXPECT_EQ(*people, demoPeople);
    setSetting(QStringLiteral("addressbook/file"), tempPath() + QStringLiteral("/missing.vcf"));
    const auto none = read();
    // A missing file is not a refusal: the answer has a value, and that value is an empty list.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

} // namespace
} // namespace servicestest
