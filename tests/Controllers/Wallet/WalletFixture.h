/*
 * Puts a signed-in user on a navigation stack in a test window and lets the wallet tests push
 * screens, wait for requests and read what was sent. The usual order is push, waitForRequests,
 * quiet and then the checks: waitForRequests returns once a request has gone out, while quiet also
 * waits for its answer and the animations.
 */
#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonArray>

namespace wallettest {

using platform::IndexPath;
using platform::Services;
using standin::Answer;

// The wallet's screens on a signed-in user's navigation stack, against the fake server.
class WalletTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(SessionKeys::doctor);
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }

    // Overwrites the stored token, role and clinic, so a test can call it again to change role,
    // provided it does so before it creates the screen.
    static void signIn(const char* role)
    {
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(role));
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::clinic_ID), QStringLiteral("301"));
    }

    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
        return screen;
    }
    template <class Screen> Screen* top() const { return qobject_cast<Screen*>(nav->topViewController()); }

    // The count covers the requests to this path so far, not those since the last call, so each
    // further wait needs a higher number.
    bool waitForRequests(const char* path, int count)
    {
        return harness::waitUntil([&] {
            settle(20);
            return server().requestsTo(QString::fromLatin1(path)).size() >= count;
        });
    }
    int requestCount(const char* path) { return int(server().requestsTo(QString::fromLatin1(path)).size()); }
    QString lastField(const char* path, const char* key)
    {
        const auto requests = server().requestsTo(QString::fromLatin1(path));
        // An empty string can also mean that no request has come, so wait for one before checking
        // for an empty field.
        return requests.isEmpty() ? QString() : requests.last().field(QString::fromLatin1(key));
    }
    // The fields of the last request to the path as "key=value&...", without the app version the request
    // layer adds.
    std::string lastFields(const char* path)
    {
        const auto requests = server().requestsTo(QString::fromLatin1(path));
        QStringList pairs;
        if (!requests.isEmpty())
            for (const auto& [key, value] : requests.last().fields)
                if (key != QLatin1String("ver"))
                    pairs << key + u'=' + value;
        return pairs.join(u'&').toStdString();
    }
    // Waits for the answers to arrive and lets the screen's HUDs and animations finish.
    void quiet()
    {
        // A failed ASSERT leaves quiet() but not the test that called it.
        ASSERT_TRUE(waitForServerIdle());
        settle(600);
    }

    static QStringList textHuds() { return harness::hintHudTexts(); }
    static platform::AlertView* alertWithMessage(const QString& message)
    {
        for (platform::AlertView* alert : platform::AlertView::visibleAlerts())
            if (alert->message() == message)
                return alert;
        return nullptr;
    }

    // QPointer does not own the controller and turns null when it is deleted.
    QPointer<BaseNaviViewController> nav;
};

} // namespace wallettest
