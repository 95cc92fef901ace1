/*
 * Puts a friends test on a navigation stack with a signed-in doctor, and builds the JSON such
 * tests feed to the screens. SetUp fills the defaults, the stored account and the service registry
 * first and shows the base screen last, so screens pushed later find a session in place. The
 * waiting and HUD helpers read the fake server and the shared status HUD, which is how a test sees
 * what a screen did.
 */
#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"
#include "support/fakes/AddressBookFake.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace friendstest {

using platform::Services;
using standin::Answer;

// A signed-in doctor (id 101, 李明) on a navigation stack, against the fake server.
class FriendsTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        auto& d = Services::defaults();
        d.setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-101"));
        d.setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("doctor"));
        d.setObject(QStringLiteral("doctorId"), QStringLiteral("101"));
        DoctorInfoModel own;
        own.id = 101;
        own.realname = QStringLiteral("李明");
        own.link = QStringLiteral("https://quordoctor.example/d/101");
        AccountTool::storeDoctorInfo(own);
        // The fixture keeps its own pointer to the fake, so a test can still reach it once the
        // registry has it.
        Services::install<platform::AddressBook>(addressBook);
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }

    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
        return screen;
    }
    platform::ViewController* top() const { return nav->topViewController(); }

    // The texts of the text HUDs on screen now.
    static QStringList textHuds() { return harness::hintHudTexts(); }
    // Gives a null string while the HUD is hidden, so a wait for some text cannot match what an
    // earlier HUD left behind.
    static QString statusHudText()
    {
        platform::StatusHud& hud = Services::statusHud();
        return hud.form() == platform::StatusHud::Form::Hidden ? QString() : hud.text();
    }
    // Waits until the path has been asked `count` times.
    bool waitForRequests(const QString& path, int count = 1)
    {
        // The count covers the requests recorded so far, not just those made after this call.
        return harness::waitUntil([&] { return server().requestsTo(path).size() >= count; });
    }

    static QJsonObject party(int id, const QString& name, const QString& mobile, const QString& user)
    {
        return { { "id", id }, { "realname", name }, { "mobile", mobile }, { "avatar", "" },
            { "easemobusername", user } };
    }
    // The signed-in doctor is the sender when from is 101 and the target otherwise. For example,
    // request(41, 103, 101, 0) gives the other party id 103, files it under user and files 101
    // under target.
    static QJsonObject request(int id, int from, int to, int status, const QString& remark = {})
    {
        const QJsonObject me = party(101, QStringLiteral("李明"), QStringLiteral("13800000001"), "doc_101");
        const QJsonObject other = party(from == 101 ? to : from, QStringLiteral("陈静"), "13800000003", "doc_103");
        return { { "id", id }, { "user_id", from }, { "target_id", to }, { "status", status }, { "remark", remark },
            { "created_at", "2016-03-02 08:30:00" }, { "user", from == 101 ? me : other },
            { "target", from == 101 ? other : me } };
    }

    std::shared_ptr<fakes::AddressBookFake> addressBook = std::make_shared<fakes::AddressBookFake>();
    BaseNaviViewController* nav = nullptr;
};

} // namespace friendstest
