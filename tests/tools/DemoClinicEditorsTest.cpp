/*
 * Checks that a manager's edits of a clinic's type, treatment items and identity picture are kept
 * by the demo service. A test sends an edit, looks at the status and then asks for the clinic or
 * its documents anew, so an answer that merely echoes the input is not enough. The edits of 301
 * and 302 are accepted from this manager, while those of 303 get 403. Later steps build on what
 * earlier ones saved, so their order matters.
 */
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The demo service keeps a clinic's type, treatment items and manager's identity picture.
class DemoClinicEditorsTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
        const harness::RequestOutcome r = harness::sendRequest(server().baseUrl() + "/oauth/auth",
            { { "username", "13800000002" }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_manager" }, { "client_secret", "standin-manager-secret" } });
        token = r.answer.value_or(QJsonObject()).value("access_token").toString();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without a token.
        ASSERT_FALSE(token.isEmpty());
    }
    std::shared_ptr<ClinicModel> clinicInfo(qint64 id)
    {
        // Callers dereference the result unchecked, so pass only ids for which the service answers
        // a record.
        return record_cast<ClinicModel>(harness::sendRequest(
            "/api/clinic/info", { { "access_token", token }, { "clinic_id", id } }, RecordClass::of<ClinicModel>())
                                            .result);
    }
    QList<std::shared_ptr<GetIdentityImageModel>> documents(qint64 clinicId)
    {
        // A reply without a list counts as no documents, the same as a clinic with nothing on
        // file.
        return records_cast<GetIdentityImageModel>(harness::sendRequest("/api/clinic/qualification",
            { { "access_token", token }, { "clinic_id", clinicId } }, RecordClass::of<GetIdentityImageModel>())
                                                       .list.value_or(RecordList()));
    }
    standin::DemoService demo;
    QString token;
};

TEST_F(DemoClinicEditorsTest, TypeAndItemsAreKept)
{
    harness::RequestOutcome r = harness::sendRequest("/api/clinic/type-list", { { "access_token", token } });
    ASSERT_EQ(r.status, 200);
    QStringList names;
    for (const QJsonValue& v : r.answer->value("data").toArray())
        names << v.toObject().value("name").toString();
    // QStringList compares element by element, so the order of the catalogue is fixed along with
    // its names.
    EXPECT_EQ(names, (QStringList { "诊所", "医院", "社区卫生服务中心" }));

    r = harness::sendRequest("/api/clinic/edit-type",
        { { "access_token", token }, { "clinic_id", 301 }, { "type_id", 2 }, { "type_name", "朝阳医院" } });
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(clinicInfo(301)->type, 2);
    // The same token that just changed 301 is refused here, so the right to edit is decided for
    // each clinic and not by the sign-in alone.
    EXPECT_EQ(harness::sendRequest(
                  "/api/clinic/edit-type", { { "access_token", token }, { "clinic_id", 303 }, { "type_id", 1 } })
                  .status,
        403);

    // The stored names of the sent ids, which the catalogue and the clinics share.
    r = harness::sendRequest("api/clinic/edit-project",
        { { "access_token", token }, { "clinic_id", 301 }, { "projects", "42,3" } }, RecordClass::of<ClinicModel>());
    ASSERT_EQ(r.status, 200);
    // The order sent is the order kept: 42 stands before 3 in the request, and it is again the
    // first item of the clinic read back below. Sorting by id would put 3 first and fail there.
    EXPECT_EQ(record_cast<ClinicModel>(r.result)->project, "慢病管理,全科");
    EXPECT_EQ(clinicInfo(301)->projects.value(0).id, "42");
    // An empty list is a valid save that clears the items, unlike the unknown id 9999 below, which
    // gets 400.
    r = harness::sendRequest(
        "api/clinic/edit-project", { { "access_token", token }, { "clinic_id", 301 }, { "projects", "" } });
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(clinicInfo(301)->project, "");
    EXPECT_EQ(harness::sendRequest("api/clinic/edit-project",
                  { { "access_token", token }, { "clinic_id", 301 }, { "projects", "9999" } })
                  .status,
        400);
}

TEST_F(DemoClinicEditorsTest, TheManagersIdentityPictureIsFiledReplacedAndWithdrawn)
{
    // 望京医院互联网门诊, under review, has its picture on this service.
    ASSERT_EQ(documents(302).size(), 1);
    // The stored address is a path relative to the server, hence the base URL in front of it for
    // the download.
    const QString stored = documents(302).value(0)->file_url;
    QNetworkAccessManager nam;
    // The manager is declared before the reply, so the reply is destroyed first; the other way
    // round the manager would delete its child and the unique_ptr would delete it again.
    std::unique_ptr<QNetworkReply> picture(nam.get(QNetworkRequest(QUrl(server().baseUrl() + stored))));
    ASSERT_TRUE(harness::waitUntil([&] { return picture->isFinished(); }));
    // fromData gives a null image for bytes it cannot decode, so an error page in place of the
    // picture fails here too.
    EXPECT_FALSE(QImage::fromData(picture->readAll()).isNull());

    const QString kept = server().baseUrl() + "/uploads/image-1.jpg";
    // Only pictures this service keeps are filed.
    EXPECT_EQ(harness::sendRequest("/api/clinic/verify",
                  { { "access_token", token }, { "file", "http://elsewhere.example/x.jpg" }, { "file_type", "8" },
                      { "clinic_id", 302 } })
                  .status,
        400);
    ASSERT_EQ(harness::sendRequest("/api/clinic/verify",
                  { { "access_token", token }, { "file", kept }, { "file_type", "8" }, { "clinic_id", 302 } })
                  .status,
        200);
    // Filing a second picture of type 8 replaces the first: there is still one document, now with
    // the new address.
    ASSERT_EQ(documents(302).size(), 1);
    EXPECT_EQ(documents(302).value(0)->file_url, kept);
    // An empty file withdraws the picture and is accepted, whereas the foreign address above was
    // refused.
    ASSERT_EQ(harness::sendRequest("/api/clinic/verify",
                  { { "access_token", token }, { "file", "" }, { "file_type", "8" }, { "clinic_id", 302 } })
                  .status,
        200);
    EXPECT_TRUE(documents(302).isEmpty());
    // A withdrawal needs the right to the clinic as much as a filing does, so 303 answers 403.
    EXPECT_EQ(harness::sendRequest("/api/clinic/verify",
                  { { "access_token", token }, { "file", "" }, { "file_type", "8" }, { "clinic_id", 303 } })
                  .status,
        403);
}

} // namespace
