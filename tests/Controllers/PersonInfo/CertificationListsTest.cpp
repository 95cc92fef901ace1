#include "Network/Endpoints.h"
#include "PersonInfoFixture.h"

#include "Controllers/Clinic/identityImageViewController.h"
#include "Controllers/PersonInfo/IdentiticationViewController.h"
#include "Controllers/PersonInfo/MyQrCodeVC.h"
#include "Controllers/PersonInfo/QRVQualificationsVc.h"
#include "Controllers/Profile/QRVDoctorWorkCardVc.h"
#include "Controllers/Profile/QRVHonorVC.h"
#include "Controllers/Profile/QRVIdentityCardVc.h"
#include "Controllers/Profile/QRVImageUpLoadVc.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Cells/QRVQualificationsSettingCell.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/MainScreen.h"

#include <QBuffer>

namespace personinfotest {
namespace {

using IP = platform::IndexPath;

QJsonObject document(qint64 type, const QString& url)
{
    return QJsonObject { { "id", type * 10 }, { "state", 15 }, { "type", type }, { "file_url", url } };
}

class CertificationListsTest : public PersonInfoTest {
protected:
    QRVQualificationsVc* openOverview(const QJsonArray& documents, qint64 publish = 10, const QString& idNumber = {})
    {
        server().on(endpoint::user::qualification, Answer::envelope(documents));
        record = std::make_shared<DoctorInfoModel>();
        record->id = 100;
        record->publish = publish;
        record->id_number = idNumber;
        auto* overview = new QRVQualificationsVc;
        overview->setDocInfoModel(record);
        push(overview);
        EXPECT_TRUE(requested(endpoint::user::qualification, 2));
        EXPECT_TRUE(waitForServerIdle());
        settle(50);
        return overview;
    }
    static QStringList statuses(QRVQualificationsVc* overview)
    {
        QStringList texts;
        for (const IP ip : { IP { 0, 0 }, IP { 0, 1 }, IP { 1, 0 }, IP { 1, 1 }, IP { 1, 2 } })
            texts << overview->rightText(ip);
        return texts;
    }

    std::shared_ptr<DoctorInfoModel> record;
};

TEST_F(CertificationListsTest, OverviewStatusesFollowTheFirstDocumentOfEachType)
{
    struct Case {
        const char* name;
        QJsonArray documents;
        QString idNumber;
        QStringList expected;
    };
    const Case cases[] = {
        { "nothing on file", {}, {}, { "未设置", "已设置", "未设置", "未设置", "未设置" } },
        { "licence page one only", { document(3, "http://127.0.0.1/3.jpg") }, QStringLiteral("110105197803041234"),
            { "已设置", "已设置", "未设置", "未设置", "未设置" } },
        { "identity picture without a number", { document(9, "http://127.0.0.1/9.jpg") }, {},
            { "未设置", "已设置", "已设置", "未设置", "未设置" } },
        { "both licence pages and a work card (empty address counts)",
            { document(3, "a"), document(6, ""), document(11, "c") }, {},
            { "未设置", "已设置", "未设置", "已设置", "已设置" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRVQualificationsVc* overview = openOverview(c.documents, 10, c.idNumber);
        EXPECT_EQ(statuses(overview), c.expected);
        nav->popViewController(false);
        harness::processEvents();
    }
}

TEST_F(CertificationListsTest, OverviewLooksRightAndAsksTwiceOnFirstAppearance)
{
    openOverview({ document(9, "http://127.0.0.1/9.jpg") });
    EXPECT_TRUE(harness::findByText(window, QStringLiteral("资质认证")));
    const QList<standin::RecordedRequest> asked = server().requestsTo(endpoint::user::qualification);
    ASSERT_EQ(asked.size(), 2);
    for (const standin::RecordedRequest& r : asked) {
        EXPECT_EQ(r.field("access_token"), "tok-1");
        EXPECT_EQ(r.field("doctor_id"), "100");
    }
    auto* choose = qobject_cast<QLabel*>(harness::findByName(window, QStringLiteral("chooseLabel")));
    ASSERT_TRUE(choose);
    EXPECT_EQ(choose->text(), "请选择以下任意一种方式进行认证");
    EXPECT_EQ(choose->geometry(), QRect(10, 10, platform::MainScreen::main().width() - 20, 24));
    settle(1000);
    harness::screenshot(window, QStringLiteral("person_info_overview"));
}

TEST_F(CertificationListsTest, OverviewRowsOpenTheirScreensWithTheFirstAddresses)
{
    QRVQualificationsVc* overview = openOverview({ document(3, "http://127.0.0.1/3a.jpg"),
        document(3, "http://127.0.0.1/3b.jpg"), document(13, "http://127.0.0.1/13.jpg") });
    overview->didSelectRowAtIndexPath(overview->tableView(), IP { 1, 1 });
    harness::processEvents();
    auto* licence = qobject_cast<QRVDoctorWorkCardVc*>(nav->topViewController());
    ASSERT_TRUE(licence);
    nav->popViewController(false);
    ASSERT_TRUE(requested(endpoint::user::qualification, 3)) << "coming back re-reads the list";

    overview->didSelectRowAtIndexPath(overview->tableView(), IP { 0, 1 });
    harness::processEvents();
    auto* honour = qobject_cast<QRVHonorVC*>(nav->topViewController());
    ASSERT_TRUE(honour);
    EXPECT_EQ(honour->imageUrlOne(), "http://127.0.0.1/13.jpg");
    EXPECT_TRUE(honour->imageUrlTwo().isEmpty());
    EXPECT_EQ(honour->docInfoModel(), record);
    nav->popViewController(false);
    ASSERT_TRUE(waitForServerIdle());

    overview->didSelectRowAtIndexPath(overview->tableView(), IP { 1, 0 });
    harness::processEvents();
    auto* upload = qobject_cast<QRVImageUpLoadVc*>(nav->topViewController());
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->type(), 9u);
    nav->popViewController(false);
    ASSERT_TRUE(waitForServerIdle());

    // After the ID number is saved into the shared record, row 0 reads "已设置" once the list answers.
    overview->didSelectRowAtIndexPath(overview->tableView(), IP { 0, 0 });
    harness::processEvents();
    ASSERT_TRUE(qobject_cast<QRVIdentityCardVc*>(nav->topViewController()));
    record->id_number = QStringLiteral("110105197803041234");
    nav->popViewController(false);
    ASSERT_TRUE(waitForServerIdle());
    settle(50);
    auto* cell = qobject_cast<QRVQualificationsSettingCell*>(overview->tableView()->cellForRowAtIndexPath(IP { 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->rightLabel()->text(), "已设置");
}

TEST_F(CertificationListsTest, OverviewRefusesEveryRowWhenApprovedAndKeepsItsListOnRefusal)
{
    QRVQualificationsVc* overview = openOverview({ document(9, "x"), document(11, "y") }, 15);
    for (const IP ip : { IP { 0, 0 }, IP { 0, 1 }, IP { 1, 0 }, IP { 1, 1 }, IP { 1, 2 } }) {
        overview->didSelectRowAtIndexPath(overview->tableView(), ip);
        harness::processEvents();
        EXPECT_EQ(nav->topViewController(), overview);
    }
    EXPECT_TRUE(harness::findByText(window, QString::fromUtf8(QRVQualificationsVc::kApprovedText)));

    server().on(endpoint::user::qualification, Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    push(new BaseViewController);
    nav->popViewController(false);
    ASSERT_TRUE(requested(endpoint::user::qualification, 3));
    ASSERT_TRUE(waitForServerIdle());
    settle(50);
    EXPECT_EQ(overview->identityImageList().size(), 2);
    EXPECT_EQ(overview->rightText(IP { 1, 2 }), "已设置");
}

class DocumentListTest : public CertificationListsTest {
protected:
    IdentiticationViewController* openList(const QJsonArray& documents, qint64 idcardverified)
    {
        server().on(endpoint::user::qualification, Answer::envelope(documents));
        DoctorInfoModel doctor;
        doctor.id = 100;
        doctor.idcardverified = idcardverified;
        auto* list = new IdentiticationViewController;
        list->setDocInfoModel(doctor);
        list->setDocMaIdentify(7);
        push(list);
        EXPECT_TRUE(requested(endpoint::user::qualification, 2));
        EXPECT_TRUE(waitForServerIdle());
        settle(50);
        return list;
    }
};

TEST_F(DocumentListTest, StatesNeedAnAddressAndAVerifiedCardIsInert)
{
    IdentiticationViewController* list = openList(
        { document(3, ""), document(6, "http://127.0.0.1/6.jpg"), document(9, "http://127.0.0.1/9.jpg") }, 0);
    EXPECT_TRUE(harness::findByText(window, QStringLiteral("证明文件")));
    EXPECT_EQ(list->stateText(IP { 0, 0 }), "已设置");
    EXPECT_EQ(list->stateText(IP { 1, 0 }), "未设置") << "a document without an address is not set";
    EXPECT_EQ(list->stateText(IP { 1, 1 }), "已设置");
    nav->popViewController(false);
    harness::processEvents();

    list = openList({ document(9, "http://127.0.0.1/9.jpg") }, 1);
    auto* card = qobject_cast<ClinicPreViewTableViewCell*>(list->tableView()->cellForRowAtIndexPath(IP { 0, 0 }));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->stateLab()->text(), "认证通过");
    EXPECT_EQ(card->accessoryType(), platform::TableViewCell::AccessoryType::None);
    EXPECT_EQ(card->stateLab()->geometry().right() + 1, platform::MainScreen::main().width() - 15);
    settle(1000);
    harness::screenshot(window, QStringLiteral("person_info_document_list"));
    list->didSelectRowAtIndexPath(list->tableView(), IP { 0, 0 });
    harness::processEvents();
    EXPECT_EQ(nav->topViewController(), list);

    list->didSelectRowAtIndexPath(list->tableView(), IP { 1, 1 });
    harness::processEvents();
    auto* picture = qobject_cast<identityImageViewController*>(nav->topViewController());
    ASSERT_TRUE(picture);
}

TEST_F(DocumentListTest, ReloadsOnIdentityAndKeepsTheListWhenRefused)
{
    IdentiticationViewController* list = openList({ document(3, "http://127.0.0.1/3.jpg") }, 0);
    server().clearLog();
    Services::notifications().post(QStringLiteral("identity"));
    ASSERT_TRUE(requested(endpoint::user::qualification, 1));

    server().on(endpoint::user::qualification, Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    list->loadDocuments();
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(20);
        return huds().contains("网络过慢，请稍候重试");
    }));
    EXPECT_EQ(list->stateText(IP { 1, 0 }), "已设置");
}

class QrCardTest : public PersonInfoTest {
protected:
    MyQrCodeVC* openCard(qint64 publish, const QString& name)
    {
        DoctorInfoModel doctor;
        doctor.id = 100;
        doctor.realname = name;
        doctor.title = QStringLiteral("null");
        doctor.hospital = QStringLiteral("北京安贞医院");
        doctor.publish = publish;
        auto* card = new MyQrCodeVC;
        card->setDocInfoModel(doctor);
        return push(card);
    }
};

TEST_F(QrCardTest, UnapprovedDoctorSeesABlurredCode)
{
    MyQrCodeVC* card = openCard(5, QStringLiteral("赵双"));
    EXPECT_FALSE(card->showsCode());
    EXPECT_EQ(card->caption()->text(), "未审核通过，无法查看你的二维码");
    EXPECT_EQ(card->titleLabel()->text(), "职务未设置");
    EXPECT_EQ(card->subjectLabel()->text(), "科目未设置");
    EXPECT_TRUE(card->helpButton()->isHidden());
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/api/qrcode/100")).isEmpty());
    harness::screenshot(window, QStringLiteral("person_info_qr_5"));
}

TEST_F(QrCardTest, ApprovedDoctorSeesTheServersCode)
{
    QImage qr(50, 50, QImage::Format_RGB32);
    qr.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    qr.save(&buffer, "PNG");
    server().on("/api/qrcode/100", Answer::raw(png, "image/png"));
    MyQrCodeVC* card = openCard(20, QStringLiteral("赵双"));
    EXPECT_EQ(card->qrUrl(), quordoctorApi::apiHost() + QStringLiteral("/api/qrcode/100"));
    EXPECT_EQ(card->caption()->text(), "用微信扫描二维码，关注赵双医生");
    ASSERT_TRUE(requested("/api/qrcode/100"));
    harness::screenshot(window, QStringLiteral("person_info_qr_20"));

    // A long name stops growing at the screen width less the avatar and 130 points.
    MyQrCodeVC* longName = openCard(20, QStringLiteral("欧阳上官司马诸葛东方长孙慕容"));
    EXPECT_EQ(longName->nameLabel()->width(), platform::MainScreen::main().width() - 80 - 130);
    EXPECT_EQ(openCard(20, QStringLiteral("赵双"))->nameLabel()->width(), 34);
}

TEST_F(QrCardTest, HelpPointsAreNumberedDownTheScreen)
{
    push(new QrCodeToHelpVC);
    EXPECT_TRUE(harness::findByText(window, QStringLiteral("二维码详细功能")));
    auto* first = qobject_cast<QLabel*>(harness::findByName(window, QStringLiteral("point1")));
    auto* second = qobject_cast<QLabel*>(harness::findByName(window, QStringLiteral("point2")));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->y(), 84);
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + 20);
    EXPECT_EQ(first->width(), platform::MainScreen::main().width() - 40);
    harness::screenshot(window, QStringLiteral("person_info_qr_help"));
}

} // namespace
} // namespace personinfotest
