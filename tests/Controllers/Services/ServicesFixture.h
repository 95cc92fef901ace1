#pragma once

#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Services/ServiceViewController.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/KeyAchiveIDTool.h"
#include "support/Harness.h"
#include "support/RecordingScreen.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace servicestest {

using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

// The same path constant sets an answer and later finds the requests in the log, so the two cannot
// drift apart.
inline constexpr auto kInvites = "/api/doctor/invites";
inline constexpr auto kList = "/api/doctor/service/list";
inline constexpr auto kCreate = "/api/doctor/service/create";
inline constexpr auto kDelete = "/api/doctor/service/delete";
inline constexpr auto kCatalogue = "/api/service/list";
inline constexpr auto kJudge = "/api/user/judge";

// rowId identifies the doctor's row and clinicId the clinic inside it; requests use the latter.
// The tab treats state 20 as bound, and state 0 as an open invitation. counts fills the message
// count alone, the other two stay 0.
inline QJsonObject clinicRow(qint64 rowId, qint64 clinicId, const QString& name, int state, int counts = 0)
{
    return QJsonObject { { "id", rowId }, { "state", state }, { "messagecount", counts }, { "ordercount", 0 },
        { "waitservicecount", 0 }, { "clinic", QJsonObject { { "id", clinicId }, { "name", name } } } };
}

// The default publish value 15 is the approved state, so a service made without it shows as having
// passed its audit.
inline QJsonObject service(qint64 id, qint64 kind, int online, qint64 publish = 15, const QString& name = "服务")
{
    return QJsonObject { { "id", id }, { "service_id", kind }, { "service_name", name }, { "online", online },
        { "publish", publish }, { "price", 30 }, { "unit", "次" }, { "off_public", 0 },
        { "public_descriptions", "描述" } };
}

// A catalogue entry not created yet: id 0, online 0 and publish 0. off_public becomes 1 for a real
// kind such as 8, but stays 0 for kind 0, the add row.
inline QJsonObject offer(qint64 kind, const QString& name)
{
    QJsonObject row = service(0, kind, 0, 0, name);
    row.insert("off_public", kind ? 1 : 0);
    return row;
}

// Runs the JSON through the model's own parser, so tests use records built the way parsed answers
// are. The value is read back as a BaseInfoPtr and then cast to the concrete type, as storeClinic
// does.
template <class T> QVariant recordObject(const QJsonObject& json)
{
    return QVariant::fromValue(BaseInfo::getIdentyInfoByJSONModel(json, RecordClass::of<T>()));
}

// The pages a tap opened, as the tab handed them over.
struct OpenedPage {
    ServiceKind::Page page;
    // Held by value, so a test can look at the input, or call its onOffBlock, after the tap has
    // returned.
    ServiceViewController::PageInput input;
};

// The services tab of a signed-in doctor in its navigation stack, against the fake server, with
// every service page made by a recording stand-in.
class ServicesTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Defaults that a test may replace by setting the same path again: a doctor who is no
        // manager, and an empty service list. Invitations have no default, so a test that opens
        // the tab has to serve them itself.
        server().on(kJudge, Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 0 } }));
        server().on(kList, Answer::envelope(QJsonArray {}));
        for (const ServiceKind::Page page : kPages)
            ServiceViewController::setScreenMaker(
                page, [this, page](const ServiceViewController::PageInput& input) -> platform::ViewController* {
                    opened.push_back({ page, input });
                    return new harness::RecordingScreen;
                });
    }
    void TearDown() override
    {
        // Empty functions replace the makers that hold this fixture, before the base class takes
        // the rest down.
        for (const ServiceKind::Page page : kPages)
            ServiceViewController::setScreenMaker(page, {});
        WindowTest::TearDown();
    }

    // Used by both SetUp and TearDown; a page left out here would be neither recorded nor reset.
    static constexpr ServiceKind::Page kPages[] = { ServiceKind::Page::Custom, ServiceKind::Page::Video,
        ServiceKind::Page::Referral, ServiceKind::Page::OrderDiagnose };

    static void set(const char* key, const QVariant& value)
    {
        Services::defaults().setObject(QString::fromLatin1(key), value);
    }

    // Writes the session to the user defaults. Requests sent afterwards carry "token-1" and doctor
    // id "101", which the tests compare.
    void signIn()
    {
        set(SessionKeys::personType, "doctor");
        set(SessionKeys::userToken, "token-1");
        set(SessionKeys::doctorId, "101");
    }
    // The row must parse as a ClinicModel because the cast result is dereferenced. The true marks
    // the doctor's clinic, matching the flag used when a test removes it.
    static void storeClinic(const QJsonObject& row)
    {
        KeyAchiveIDTool::storeClinicModel(
            *record_cast<ClinicModel>(recordObject<ClinicModel>(row).value<BaseInfoPtr>()), true);
    }

    void serveInvites(const QJsonArray& rows) { server().on(kInvites, Answer::envelope(rows)); }
    void serveServices(const QJsonArray& rows) { server().on(kList, Answer::envelope(rows)); }

    ServiceViewController* openTab()
    {
        tab = new ServiceViewController;
        nav = showInNavigation(tab);
        settle(600);
        return tab;
    }
    // Opened, with the first service list shown.
    ServiceViewController* openTabWithList()
    {
        openTab();
        // The list is an optional, so an empty answer also ends the wait: loaded without rows
        // differs from not loaded. With no bound clinic no list is requested and this would not
        // finish, so such tests call openTab alone.
        EXPECT_TRUE(harness::waitUntil([&] { return tab->serviceList().has_value(); }));
        harness::waitForServerIdle(server());
        settle(600);
        return tab;
    }

    // Satisfied by count or more requests since the log was last cleared; for an exact number,
    // compare requestCount once the server is idle.
    bool waitForRequests(const QString& path, int count)
    {
        return harness::waitUntil([&] { return server().requestsTo(path).size() >= count; });
    }
    int requestCount(const QString& path) { return int(server().requestsTo(path).size()); }
    // Needs at least one logged request for the path, so wait for it first.
    RecordedRequest lastRequest(const QString& path) { return server().requestsTo(path).last(); }

    static void post(const char* name, const QVariant& object = {}, const QVariantMap& userInfo = {})
    {
        Services::notifications().post(QString::fromLatin1(name), object, userInfo);
    }

    // Gives an empty text when the tab is gone or its left button is of another class, so a
    // comparison fails instead of crashing.
    QString leftTitle() const
    {
        auto* button = tab ? qobject_cast<LayoutButton*>(tab->leftButton()) : nullptr;
        return button ? button->title() : QString();
    }
    // The dot is the button's image: a null image means no dot, and so does a missing button.
    bool leftHasDot() const
    {
        auto* button = tab ? qobject_cast<NavBarLeftBtn*>(tab->leftButton()) : nullptr;
        return button && !button->image().isNull();
    }

    // The texts of the text HUDs on screen now.
    static QStringList textHuds() { return harness::hintHudTexts(); }

    static bool loadingShown()
    {
        // Looks through the widgets of the whole application, since a HUD need not be a child of
        // the tab. The text comparison keeps hint HUDs from counting as loading.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* hud = qobject_cast<platform::ProgressHud*>(w);
                hud && hud->isShowing() && hud->labelText() == QString::fromUtf8(BaseViewController::kLoadingText))
                return true;
        return false;
    }

    // Taps the row of a section (0 online, 1 offline) as a finger does.
    void tapRow(int section, int row) { WindowTest::tapRow(tab->tableView(), section, row); }

    QList<OpenedPage> opened;
    // A QPointer turns null when its widget is destroyed, which is what the checks in leftTitle
    // and leftHasDot rely on.
    QPointer<ServiceViewController> tab;
    QPointer<BaseNaviViewController> nav;
};

} // namespace servicestest
