#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "support/Harness.h"
#include "support/RecordingScreen.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace membershiptest {

using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

// A signed-in manager of clinic 301 with a recording screen at the bottom of the navigation stack,
// against the fake server; the notifications of the membership screens are recorded.
class MembershipTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        set(SessionKeys::personType, "manager");
        set(SessionKeys::userToken, "tok-7");
        set(SessionKeys::managerId, "201");
        set(SessionKeys::clinic_ID, "301");
        for (const char* name :
            { "K_Notyfication_delete_Manager", "k_Notyfication_Invite_Doctor", "k_Notyfication_Invite_Manager",
                "k_Notyfication_Repeate_Invite_Doctor", "k_Notyfication_Delete_Invite_Doctor" })
            Services::notifications().addObserver(QString::fromLatin1(name), &observer,
                [this, name](const platform::Notification&) { posted << QString::fromLatin1(name); });
        nav = showInNavigation(new harness::RecordingScreen);
        settle(100);
    }
    void TearDown() override
    {
        Services::notifications().removeObserver(&observer);
        WindowTest::TearDown();
    }

    static void set(const char* key, const QVariant& value)
    {
        Services::defaults().setObject(QString::fromLatin1(key), value);
    }
    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        settle(600);
        return screen;
    }
    // Waits until the server has been quiet, and lets the answers be shown.
    void idle()
    {
        harness::waitForServerIdle(server());
        settle(50);
    }
    QList<RecordedRequest> requests(const char* path) { return server().requestsTo(QString::fromLatin1(path)); }
    static QStringList huds() { return harness::hintHudTexts(); }
    static platform::AlertView* alert()
    {
        return harness::waitUntil([] { return platform::AlertView::visibleAlerts().size() == 1; })
            ? platform::AlertView::visibleAlerts()[0]
            : nullptr;
    }
    void answerAlert(int index)
    {
        platform::AlertView* shown = alert();
        ASSERT_TRUE(shown);
        harness::tap(shown->buttonAtIndex(index));
        settle(400);
    }
    // A picture of the window once the loading HUD has gone.
    void shot(const QString& name)
    {
        settle(600);
        harness::waitUntil([] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->isVisible() && w->inherits("platform::StatusHudWidget"))
                    return false;
            return true;
        });
        harness::screenshot(window, name);
    }
    // The screen's own fields, in order (without the version every request carries).
    static QStringList fieldsOf(const RecordedRequest& request)
    {
        QStringList pairs;
        for (const auto& [key, value] : request.fields)
            if (key != QLatin1String("ver"))
                pairs << key + QLatin1Char('=') + value;
        return pairs;
    }

    QPointer<BaseNaviViewController> nav;
    QStringList posted;
    QObject observer;
};

} // namespace membershiptest
