/*
 * Sends edits of a doctor, a clinic and their services to the demo service, and checks both the
 * record in the answer and who may make the change. Doctors and managers sign in through different
 * clients, and a token used on a record outside its reach gets 403, while a request that lacks its
 * clinic or names a deleted service gets 400. One test instead writes the configuration file and
 * follows it to the location log it names. SetUp signs nobody in, so a test fetches the tokens it
 * needs.
 */
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Services/DocSevListModel.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

namespace {

// The demo service keeps the whole-record edits of doctors, clinics and services and answers the
// saved record.
class DemoEditTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
    }
    QString tokenFor(const QString& username, bool doctorClient)
    {
        const harness::RequestOutcome r = harness::sendRequest(server().baseUrl() + "/oauth/auth",
            { { "username", username }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", doctorClient ? "qrv_doctor" : "qrv_manager" },
                { "client_secret", doctorClient ? "standin-doctor-secret" : "standin-manager-secret" } });
        // A missing answer or a missing field both end as an empty string, so a failed sign-in
        // shows up at the first status check that follows.
        return r.answer.value_or(QJsonObject()).value("access_token").toString();
    }
    standin::DemoService demo;
};

TEST_F(DemoEditTest, EditsAreKeptAndAnswered)
{
    const QString doctor = tokenFor("13800000001", true);
    harness::RequestOutcome r = harness::sendRequest("/api/doctor/edit",
        { { "access_token", doctor }, { "doctor_id", 101 }, { "address", "府学路18号" }, { "latitude", "40.148600" },
            { "projects", "12" } },
        RecordClass::of<DoctorInfoModel>());
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(record_cast<DoctorInfoModel>(r.result)->address, QStringLiteral("府学路18号"));
    // The ids are sent as projects but come back in projectid.
    EXPECT_EQ(record_cast<DoctorInfoModel>(r.result)->projectid, QStringLiteral("12"));
    // This call carries no doctor_id; the token alone tells the service whose record to answer.
    // The latitude is compared as text, so its closing zeros must survive, which a round trip
    // through a number would drop.
    r = harness::sendRequest("/api/doctor/info", { { "access_token", doctor } }, RecordClass::of<DoctorInfoModel>());
    EXPECT_EQ(record_cast<DoctorInfoModel>(r.result)->latitude, QStringLiteral("40.148600"));
    // Another doctor's record is not this doctor's to change.
    r = harness::sendRequest("/api/doctor/edit", { { "access_token", doctor }, { "doctor_id", 103 } });
    EXPECT_EQ(r.status, 403);

    r = harness::sendRequest("/api/doctor/service/edit",
        { { "access_token", doctor }, { "id", 7001 }, { "city", "北京市" }, { "online", "1" } },
        RecordClass::of<DocSevListModel>());
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(record_cast<DocSevListModel>(r.result)->online, 1);
    // Nothing is to be changed in this call, and it is still refused: the service 7003 is enough
    // to decide.
    r = harness::sendRequest("/api/doctor/service/edit", { { "access_token", doctor }, { "id", 7003 } });
    EXPECT_EQ(r.status, 403);

    const QString manager = tokenFor("13800000002", false);
    r = harness::sendRequest("/api/clinic/edit",
        { { "access_token", manager }, { "address", "望京街10号" }, { "physical", "1" }, { "clinic_id", 301 } },
        RecordClass::of<ClinicModel>());
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(record_cast<ClinicModel>(r.result)->address, QStringLiteral("望京街10号"));
    // Without `clinic_id` the service cannot tell which clinic.
    r = harness::sendRequest("/api/clinic/edit", { { "access_token", manager }, { "address", "x" } });
    // A missing clinic is a faulty request and gets 400; 303 below is named but not this
    // manager's, and gets 403.
    EXPECT_EQ(r.status, 400);
    r = harness::sendRequest("/api/clinic/edit", { { "access_token", manager }, { "clinic_id", 303 } });
    EXPECT_EQ(r.status, 403);
}

TEST_F(DemoEditTest, TheWrittenConfigurationNamesTheMapServiceAndALocationLog)
{
    const QString path = tempPath() + QStringLiteral("/run/config.ini");
    ASSERT_TRUE(demo.writeAppConfig(path, QStringLiteral("http://127.0.0.1:8600")));
    QSettings ini(path, QSettings::IniFormat);
    // The address handed to writeAppConfig as its second argument has to come back as the map
    // host.
    EXPECT_EQ(ini.value("hosts/map").toString(), QStringLiteral("http://127.0.0.1:8600"));
    EXPECT_EQ(ini.value("kits/map_key").toString(), QStringLiteral("standin-map"));
    EXPECT_FALSE(ini.value("web/console_host").toString().isEmpty());
    // The path is taken from the written file, so opening it shows that the log exists where the
    // configuration says.
    QFile log(ini.value("location/nmea").toString());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray first = log.readLine();
    // A GGA sentence gives the time as hhmmss and the latitude as ddmm.mm, so this line starts at
    // 08:00:00 and at 40 degrees 8 minutes, about 40.13 degrees. The digits after the point are
    // left open.
    EXPECT_TRUE(first.startsWith("$GPGGA,080000.00,4008."));
}

// A clinic's own service is saved whole and deleted by a manager of its clinic; a service's public
// page shows its name, price and description.
TEST_F(DemoEditTest, ClinicServicesAndServicePages)
{
    const QString manager = tokenFor("13800000002", false);
    // Unlike the clinic edit, this one needs no clinic_id: the service id is enough to find the
    // record.
    harness::RequestOutcome r = harness::sendRequest("/api/clinic/service/edit",
        { { "access_token", manager }, { "id", 8002 }, { "online", "1" }, { "price", "80" } },
        RecordClass::of<ClinicServeModel>());
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(record_cast<ClinicServeModel>(r.result)->online, 1);
    r = harness::sendRequest("/api/clinic/service/list", { { "access_token", manager }, { "clinic_id", 301 } },
        RecordClass::of<ClinicServeModel>());
    ASSERT_TRUE(r.list);
    // A single row has to meet all three conditions, so the new price and the online flag cannot
    // be credited to different services. The values sent as the texts 1 and 80 are read back as
    // numbers.
    bool kept = false;
    for (const auto& s : records_cast<ClinicServeModel>(*r.list))
        kept = kept || (s->id == 8002 && s->online == 1 && s->price == 80);
    EXPECT_TRUE(kept);
    // A clinic's service is its managers' to change, not a doctor's.
    const QString doctor = tokenFor("13800000001", true);
    // Both refusals are checked while 8002 still exists, because after its deletion even the
    // manager gets 400.
    EXPECT_EQ(
        harness::sendRequest("/api/clinic/service/edit", { { "access_token", doctor }, { "id", 8002 } }).status, 403);
    EXPECT_EQ(
        harness::sendRequest("/api/clinic/service/delete", { { "access_token", doctor }, { "id", 8002 } }).status, 403);
    EXPECT_EQ(
        harness::sendRequest("/api/clinic/service/delete", { { "access_token", manager }, { "id", 8002 } }).status,
        200);
    // Repeating the delete shows that the first one removed the service and did not merely answer
    // 200.
    EXPECT_EQ(
        harness::sendRequest("/api/clinic/service/delete", { { "access_token", manager }, { "id", 8002 } }).status,
        400);

    QNetworkAccessManager net;
    const auto fetch = [&](const QString& path) {
        QNetworkReply* reply = net.get(QNetworkRequest(QUrl(server().baseUrl() + path)));
        harness::waitUntil([reply] { return reply->isFinished(); });
        // Status and body are copied into the pair before the reply is released; a reply that has
        // received no response reads as status 0 and fails the comparison.
        const QPair<int, QString> got { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            QString::fromUtf8(reply->readAll()) };
        reply->deleteLater();
        return got;
    };
    const auto [status, page] = fetch("/preview/service/8001");
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(page.contains(QStringLiteral("慢病随访")));
    // Only the currency and the slash after it are fixed, so the amount and the unit may vary.
    EXPECT_TRUE(page.contains(QStringLiteral("元/")));
    EXPECT_EQ(fetch("/preview/service/99999").first, 404);
}

} // namespace
