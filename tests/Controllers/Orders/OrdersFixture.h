/*
 * Gives the order tests a signed-in app against the fake server: JSON builders for clinics and
 * orders, default answers for the routes, and helpers that open the orders tab and read what it
 * shows and sends. A test first calls signIn and serves its clinic rows, then openHome, because
 * the controller starts asking as soon as it is on screen. From there it waits on the server's
 * request log, which the count helpers share and clearLog empties.
 */
#pragma once

#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Orders/List/OrderViewController.h"
#include "Controllers/Orders/List/PageNViewController.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Session/KeyAchiveIDTool.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orderstest {

using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

// Despite their names, the first two paths return orders: kDoctorList for a doctor's tabs,
// kClinicList for a manager's. kFilterList fills the manager's filter menu, and the last two list
// the clinics of each role.
inline constexpr auto kDoctorList = "/api/order/doctor/list";
inline constexpr auto kClinicList = "/api/order/clinic/clinic-list";
inline constexpr auto kFilterList = "/api/order/doctor-list";
inline constexpr auto kInvites = "/api/doctor/invites";
inline constexpr auto kManagerClinics = "/api/manager/clinic-list";

// Records the addresses the app hands to the desktop.
class RecordingUrlOpener final : public platform::UrlOpener {
public:
    bool openURL(const QUrl& url) override
    {
        opened.push_back(url);
        return true;
    }
    QList<QUrl> opened;
};

// The row id and the clinic id differ on purpose: the current clinic is recognised by the row id,
// while requests carry the nested clinic id. Here counts goes into messagecount; managedClinic
// puts it into ordercount, and either lights the dot.
inline QJsonObject clinicRow(qint64 rowId, qint64 clinicId, const QString& name, int state, int counts = 0)
{
    return QJsonObject { { "id", rowId }, { "state", state }, { "messagecount", counts }, { "ordercount", 0 },
        { "waitservicecount", 0 }, { "clinic", QJsonObject { { "id", clinicId }, { "name", name } } },
        { "name", name } };
}

inline QJsonObject managedClinic(qint64 id, const QString& name, int counts = 0)
{
    return QJsonObject { { "id", id }, { "name", name }, { "messagecount", 0 }, { "ordercount", counts },
        { "waitservicecount", 0 } };
}

// The mobile number keeps its hyphen and space, as a number typed by hand would.
inline QJsonObject orderJson(const QString& id, int type, int status, double price = 10)
{
    return QJsonObject { { "id", id }, { "messagecount", 0 },
        { "user", QJsonObject { { "realname", "王芳" }, { "mobile", "139-1111 2222" }, { "sex", "0" } } },
        { "order_item",
            QJsonArray { QJsonObject { { "id", 1 }, { "order_id", id }, { "type", type }, { "status", status },
                { "price", price }, { "unit", "次" }, { "service_name", "上门复诊预约" },
                { "created_at", "2016/12/17 09:07:00" }, { "service_time", "2016/12/19 14:30:00" },
                { "service_address", "望京西路48号" } } } } };
}

// pagecount decides whether the list offers more pages, so it must agree with what the test
// expects of the footer.
inline Answer pageAnswer(int pagecount, int pageindex, const QJsonArray& list)
{
    return Answer::envelope(
        QJsonObject { { "pagecount", pagecount }, { "pageindex", pageindex }, { "pagesize", 10 }, { "list", list } });
}

// The orders tab of a signed-in doctor or manager in its navigation stack, against the fake server.
class OrdersTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        opener = std::make_shared<RecordingUrlOpener>();
        // The fixture keeps its own pointer to the opener, so a test can read the recorded
        // addresses after the app has used the service.
        Services::install<platform::UrlOpener>(opener);
        server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 0 } }));
        // Every order list answers one empty page unless a test says otherwise.
        server().on(kDoctorList, pageAnswer(1, 1, {}));
        server().on(kClinicList, pageAnswer(1, 1, {}));
        server().on(kFilterList, Answer::envelope(QJsonArray {}));
    }

    static platform::UserDefaults& defaults() { return Services::defaults(); }
    static void set(const char* key, const QVariant& value) { defaults().setObject(QString::fromLatin1(key), value); }
    static QString stored(const char* key) { return defaults().stringForKey(QString::fromLatin1(key)); }

    // Must run before a controller is created; the role stored here decides which order route its
    // pages ask.
    void signIn(bool doctor)
    {
        set(SessionKeys::personType, doctor ? "doctor" : "manager");
        set(SessionKeys::userToken, "token-1");
        set(doctor ? SessionKeys::doctorId : SessionKeys::managerId, doctor ? "101" : "201");
    }

    void serveInvites(const QJsonArray& rows) { server().on(kInvites, Answer::envelope(rows)); }
    void serveManagerClinics(const QJsonArray& clinics) { server().on(kManagerClinics, Answer::envelope(clinics)); }

    OrderViewController* openHome()
    {
        home = new OrderViewController;
        nav = showInNavigation(home);
        settle(600);
        return home;
    }

    // Null until the tabs are built, so callers need home->hasTabs() to hold first.
    PageNViewController* page() const
    {
        return home && home->slideView()
            ? qobject_cast<PageNViewController*>(home->slideView()->selectedViewController())
            : nullptr;
    }

    // Counts since the last clearLog and accepts more than count, so an extra reload does not fail
    // the wait.
    bool waitForRequests(const QString& path, int count)
    {
        return harness::waitUntil([&] { return server().requestsTo(path).size() >= count; });
    }
    int requestCount(const QString& path) { return int(server().requestsTo(path).size()); }
    // Needs at least one logged request for the path; wait for it first.
    RecordedRequest lastRequest(const QString& path) { return server().requestsTo(path).last(); }

    void post(const char* name, const QVariant& object = {}, const QVariantMap& userInfo = {})
    {
        Services::notifications().post(QString::fromLatin1(name), object, userInfo);
    }
    static QVariant clinicObject(const QJsonObject& json)
    {
        return QVariant::fromValue(BaseInfo::getIdentyInfoByJSONModel(json, RecordClass::of<ClinicModel>()));
    }

    QString leftTitle() const
    {
        auto* button = home ? qobject_cast<LayoutButton*>(home->leftButton()) : nullptr;
        return button ? button->title() : QString();
    }
    // The dot is drawn as the button's image, so an image that is not null means the dot is
    // showing.
    bool leftHasDot() const
    {
        auto* button = home ? qobject_cast<NavBarLeftBtn*>(home->leftButton()) : nullptr;
        return button && !button->image().isNull();
    }

    std::shared_ptr<RecordingUrlOpener> opener;
    // These pointers turn null when the views are destroyed, which is why the readers above test
    // home before using it.
    QPointer<OrderViewController> home;
    QPointer<BaseNaviViewController> nav;
};

} // namespace orderstest
