/*
 * Sets up the clinic tab for its tests: SetUp stores a signed-in manager and gives the fake server
 * default answers, and openTab builds the tab inside a navigation stack. A test changes what the
 * server says through the serve functions, and the tab sees it at its next request, so such calls
 * go before openTab or reloadAndSettle. The drawer is imitated by archive and post. The members
 * tab and nav point to the screens opened last, and the helpers work on them.
 */
#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Clinic/QRVCloudClinicVc.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/KeyAchiveIDTool.h"
#include "support/Harness.h"
#include "support/RecordingScreen.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace clinictabtest {

using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

inline constexpr auto kInfo = "/api/clinic/info";
inline constexpr auto kDoctors = "/api/clinic/doctor/list";
inline constexpr auto kServices = "/api/clinic/service/list";
inline constexpr auto kClinicList = "/api/manager/clinic-list";
inline constexpr auto kCreate = "/api/clinic/service/create";

// The orders argument fills ordercount, the counter that tests raise to make the left button show
// its dot.
inline QJsonObject clinicJson(qint64 id, const QString& name, int publish = 15, int orders = 0)
{
    return QJsonObject { { "id", id }, { "name", name }, { "publish", publish }, { "province", "北京市" },
        { "city", "北京市" }, { "district", "朝阳区" }, { "address", "朝阳北路101号" }, { "project", "全科,中医理疗" },
        { "descriptions", "社区全科诊所。" }, { "messagecount", 0 }, { "ordercount", orders },
        { "waitservicecount", 0 } };
}

inline QJsonObject doctorJson(int id, int publish, int state, const QJsonArray& services = {})
{
    return QJsonObject { { "id", id }, { "realname", QStringLiteral("医生%1").arg(id) }, { "title", "主治医师" },
        { "hospital", "北京朝阳医院" }, { "projectname", "全科" }, { "publish", publish }, { "state", state },
        { "service_list", services } };
}

// The id is that of the clinic's own entry, while kind goes into service_id. Tests use id 0 with
// offPublic 1 for a service that is not yet opened.
inline QJsonObject serviceJson(qint64 id, qint64 kind, int online, int offPublic = 0, const QString& unit = "次")
{
    return QJsonObject { { "id", id }, { "clinic_id", 301 }, { "service_id", kind },
        { "service_name", QStringLiteral("服务%1").arg(id) }, { "price", 80 }, { "unit", unit }, { "publish", 15 },
        { "online", online }, { "off_public", offPublic } };
}

// Parses the JSON into the record class chosen by T and wraps it in a QVariant, the form that
// notifications carry and that archive unpacks again.
template <class T> QVariant recordObject(const QJsonObject& json)
{
    return QVariant::fromValue(BaseInfo::getIdentyInfoByJSONModel(json, RecordClass::of<T>()));
}

// The clinic tab of a signed-in manager in its navigation stack, against the fake server.
class ClinicTabTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        set(SessionKeys::personType, "manager");
        set(SessionKeys::userToken, "tok-1");
        set(SessionKeys::managerId, "201");
        set(SessionKeys::clinic_ID, "301");
        // The defaults are one clinic, one approved doctor and no service. Serving a path again
        // replaces its answer.
        serveClinic(clinicJson(301, "朝阳社区诊所"));
        serveDoctors({ doctorJson(1, 15, 20) });
        serveServices({});
        serveClinicList({ clinicJson(301, "朝阳社区诊所") });
    }

    static void set(const char* key, const QVariant& value)
    {
        Services::defaults().setObject(QString::fromLatin1(key), value);
    }
    void serveClinic(const QJsonObject& clinic) { server().on(kInfo, Answer::envelope(clinic)); }
    void serveDoctors(const QJsonArray& rows) { server().on(kDoctors, Answer::envelope(rows)); }
    void serveServices(const QJsonArray& rows) { server().on(kServices, Answer::envelope(rows)); }
    void serveClinicList(const QJsonArray& rows) { server().on(kClinicList, Answer::envelope(rows)); }

    // Opened, with the clinic, its doctors and its services shown.
    QRVCloudClinicVc* openTab()
    {
        tab = new QRVCloudClinicVc;
        nav = showInNavigation(tab);
        settle(600);
        // Having sections shows only that the table has been filled once; the wait for the idle
        // server then covers the answers still on their way. This is an EXPECT because the ASSERT
        // macros cannot be used in a function that returns a value.
        EXPECT_TRUE(harness::waitUntil([&] { return tab->clinicTableView()->numberOfSections() > 0; }));
        harness::waitForServerIdle(server());
        settle(600);
        return tab;
    }
    void showServices()
    {
        harness::tap(tab->barHeaderView()->btnSer());
        harness::processEvents();
    }
    bool waitForRequests(const QString& path, int count)
    {
        // Satisfied by count or more, so it cannot prove that nothing extra was sent. For an exact
        // number, wait for the server to be idle and use requestCount.
        return harness::waitUntil([&] { return server().requestsTo(path).size() >= count; });
    }
    int requestCount(const QString& path) { return int(server().requestsTo(path).size()); }
    // At least one request to the path must be in the log since it was last cleared, because the
    // last entry is taken.
    RecordedRequest lastRequest(const QString& path) { return server().requestsTo(path).last(); }
    // After a change, waits until the tab has asked again and everything was answered.
    void reloadAndSettle()
    {
        // Cleared first, so that the wait below is met by a new request and not by one from an
        // earlier load.
        server().clearLog();
        tab->headerRereshing();
        EXPECT_TRUE(waitForRequests(kServices, 1));
        harness::waitForServerIdle(server());
        settle(100);
    }
    // As the manager's drawer keeps its choice.
    static void archive(const QJsonObject& clinic)
    {
        KeyAchiveIDTool::storeClinicModel(
            *record_cast<ClinicModel>(recordObject<ClinicModel>(clinic).value<BaseInfoPtr>()), false);
    }
    static void post(const char* name, const QVariant& object = {}, const QVariantMap& userInfo = {})
    {
        Services::notifications().post(QString::fromLatin1(name), object, userInfo);
    }
    QString leftTitle() const
    {
        auto* button = qobject_cast<LayoutButton*>(tab->leftButton());
        return button ? button->title() : QString();
    }
    bool leftHasDot() const
    {
        // The dot is the button's image, so a button without an image has no dot.
        auto* button = qobject_cast<LayoutButton*>(tab->leftButton());
        return button && !button->image().isNull();
    }
    static QStringList textHuds() { return harness::hintHudTexts(); }
    // Taps a row as a finger does, scrolling it into view first.
    void tapRow(int section, int row) { WindowTest::tapRow(tab->clinicTableView(), section, row); }

    // QPointer turns null once its screen is deleted, so a test that replaces the tab is not left
    // with a dangling pointer.
    QPointer<QRVCloudClinicVc> tab;
    QPointer<BaseNaviViewController> nav;
};

} // namespace clinictabtest
