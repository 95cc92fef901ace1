/*
 * Reads a clinic record from the demo service, changes it in memory and sends it back through
 * ClinicEditRequest, once for each sender. One ClinicModel object goes through all four saves, so
 * each request is built from a record that still holds the earlier changes. A fresh read at the
 * end shows that the phone and introduction outlived the later saves and that the submission moved
 * publish from 0 to 5.
 */
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Network/ClinicEditRequest.h"
#include "Network/Endpoints.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

namespace {

// The clinic record page's demo: 13800000004's clinic is not yet submitted, has its certification
// document on file and takes the whole-record saves of its page, editors and audit submission.
class DemoClinicRecordTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
        const harness::RequestOutcome r = harness::sendRequest(server().baseUrl() + "/oauth/auth",
            { { "username", "13800000004" }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_manager" }, { "client_secret", "standin-manager-secret" } });
        token = r.answer.value_or(QJsonObject()).value("access_token").toString();
    }
    std::shared_ptr<ClinicModel> info()
    {
        return record_cast<ClinicModel>(harness::sendRequest(
            "/api/clinic/info", { { "access_token", token }, { "clinic_id", 300 } }, RecordClass::of<ClinicModel>())
                                            .result);
    }
    harness::RequestOutcome save(ClinicEditRequest::Sender sender, const ClinicModel& clinic)
    {
        // The parameters come from ClinicEditRequest instead of being listed here, so the test
        // covers what each sender sends as well as what the service accepts.
        return harness::sendRequest(endpoint::clinic::edit, ClinicEditRequest::params(sender, clinic, QVariant(token)),
            RecordClass::of<ClinicModel>());
    }
    standin::DemoService demo;
    QString token;
};

TEST_F(DemoClinicRecordTest, TheNewcomersClinicIsEditedAndSubmitted)
{
    // SetUp does not check the sign-in, so an empty token stops the test here.
    ASSERT_FALSE(token.isEmpty());
    std::shared_ptr<ClinicModel> clinic = info();
    ASSERT_TRUE(clinic);
    // The starting value matters: only because publish is 0 now does the 5 at the end show a
    // submission.
    EXPECT_EQ(clinic->publish, 0);
    EXPECT_EQ(clinic->idcardverified, 1);
    EXPECT_EQ(clinic->admin_count, 1);
    const harness::RequestOutcome documents = harness::sendRequest("/api/clinic/qualification",
        { { "access_token", token }, { "clinic_id", 300 } }, RecordClass::of<GetIdentityImageModel>());
    ASSERT_EQ(documents.status, 200);
    // The optional is tested before it is dereferenced; a reply without a list fails here instead
    // of being read.
    ASSERT_TRUE(documents.list && !documents.list->isEmpty());

    clinic->phone = QStringLiteral("010-64009999");
    ASSERT_EQ(save(ClinicEditRequest::Sender::PhoneEditor, *clinic).status, 200);
    clinic->descriptions = QStringLiteral("家庭医生签约诊所。");
    ASSERT_EQ(save(ClinicEditRequest::Sender::Introduction, *clinic).status, 200);
    clinic->avatar = server().baseUrl() + QStringLiteral("/uploads/avatar/1.jpg");
    ASSERT_EQ(save(ClinicEditRequest::Sender::RecordPage, *clinic).status, 200);
    // The test never sets publish on the model, so the 5 in the answer is the effect of saving as
    // Audit.
    const harness::RequestOutcome submitted = save(ClinicEditRequest::Sender::Audit, *clinic);
    ASSERT_EQ(submitted.status, 200);
    EXPECT_EQ(record_cast<ClinicModel>(submitted.result)->publish, 5);

    clinic = info();
    EXPECT_EQ(clinic->phone, "010-64009999");
    EXPECT_EQ(clinic->descriptions, "家庭医生签约诊所。");
    EXPECT_EQ(clinic->publish, 5);
    // No step here sets the country; it has to be present after four saves of the whole record.
    EXPECT_EQ(clinic->country, "中国");
}

} // namespace
