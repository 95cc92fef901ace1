/*
 * Checks what a manager reads about a clinic and its doctors, and how a service kind is opened for
 * that clinic. The first test looks for the spread of states over the doctor list instead of
 * fixing single rows. The second sends its creations through one lambda, so each refusal differs
 * from the accepted call in one argument or in being a repeat of it.
 */
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

namespace {

// What the manager's clinic tab finds in the demo service: 朝阳社区诊所 with doctors in every membership
// and audit state, its own services with one appointment still to open, and the manager's counters.
class DemoClinicTabTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
    }
    // The flag switches client id and secret together, since the two belong to one client.
    QString tokenFor(const QString& username, bool doctorClient)
    {
        const harness::RequestOutcome r = harness::sendRequest(server().baseUrl() + "/oauth/auth",
            { { "username", username }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", doctorClient ? "qrv_doctor" : "qrv_manager" },
                { "client_secret", doctorClient ? "standin-doctor-secret" : "standin-manager-secret" } });
        return r.answer.value_or(QJsonObject()).value("access_token").toString();
    }
    standin::DemoService demo;
};

TEST_F(DemoClinicTabTest, TheClinicsDoctorsServicesAndCounters)
{
    const QString manager = tokenFor("13800000002", false);
    harness::RequestOutcome r = harness::sendRequest(
        "api/manager/clinic-list", { { "access_token", manager } }, RecordClass::of<ClinicModel>());
    ASSERT_TRUE(r.list);
    const auto clinics = records_cast<ClinicModel>(*r.list);
    ASSERT_FALSE(clinics.isEmpty());
    EXPECT_EQ(clinics.first()->name, "朝阳社区诊所");
    EXPECT_GT(clinics.first()->ordercount, 99);

    r = harness::sendRequest("/api/clinic/doctor/list", { { "access_token", manager }, { "clinic_id", 301 } },
        RecordClass::of<DoctorInfoModel>());
    ASSERT_TRUE(r.list);
    // Sets drop duplicates, so several doctors may share a state without changing the result.
    QSet<qint64> states;
    QSet<qint64> audits;
    bool named = false;
    for (const auto& d : records_cast<DoctorInfoModel>(*r.list)) {
        states << d->state;
        audits << d->publish;
        // One doctor with a filled service list is enough; the others may have none.
        named = named || !d->service_list.isEmpty();
    }
    // Membership states must be exactly these three, so a fourth would fail, while the audit check
    // below only asks that its four values occur and lets others pass.
    EXPECT_EQ(states, QSet<qint64>({ 0, 10, 20 }));
    EXPECT_TRUE(audits.contains(0) && audits.contains(5) && audits.contains(10) && audits.contains(15));
    EXPECT_TRUE(named);
}

TEST_F(DemoClinicTabTest, AnUnopenedServiceIsOpenedOnceByTheClinicsManager)
{
    const QString manager = tokenFor("13800000002", false);
    const QString doctor = tokenFor("13800000001", true);
    const auto create = [&](const QString& token, qint64 clinic, qint64 kind) {
        return harness::sendRequest("/api/clinic/service/create",
            { { "access_token", token }, { "clinic_id", clinic }, { "service_id", kind } },
            RecordClass::of<ClinicServeModel>());
    };
    // The doctor's attempt comes first on purpose: had it opened the kind in spite of the 403, the
    // manager's call would be a repeat and get 400 instead of 200.
    EXPECT_EQ(create(doctor, 301, 6).status, 403);
    const harness::RequestOutcome opened = create(manager, 301, 6);
    ASSERT_EQ(opened.status, 200);
    const auto service = record_cast<ClinicServeModel>(opened.result);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->service_id, 6);
    EXPECT_EQ(service->off_public, 0);
    // Kind 6 is open by now, so the identical call is refused.
    EXPECT_EQ(create(manager, 301, 6).status, 400);
    EXPECT_EQ(create(manager, 301, 99).status, 400);
    // An unknown clinic answers 400, as the unknown kind 99 does, and not the 403 that the doctor
    // got.
    EXPECT_EQ(create(manager, 999, 6).status, 400);
}

} // namespace
