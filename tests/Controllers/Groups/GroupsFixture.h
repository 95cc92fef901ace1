#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Groups/ChatGroupDetailViewController.h"
#include "Controllers/Groups/ContactSelectionViewController.h"
#include "Platform/Services.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"
#include "support/ServerKits.h"

#include <QApplication>
#include <QCoreApplication>

namespace groupstest {

using messaging_test::ProsodyServer;
using platform::MessagingGroup;
using platform::Services;

// What a kit hears of groups.
class GroupHeard final : public platform::ChatManagerDelegate {
public:
    void didReceiveGroupInvitation(const QString& groupId, const QString& inviter, const QString& message) override
    {
        invitations << QStringList { groupId, inviter, message };
    }
    void didFinishedReceiveOfflineMessages(const QList<platform::MessagingMessage>&) override { ++synced; }
    QList<QStringList> invitations;
    int synced = 0;
};

// The window with a navigation stack; `push` shows a screen on it.
class GroupsScreenTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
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
    // The texts of the HUDs on screen now: hints and progress.
    static QStringList huds()
    {
        QStringList texts;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
                texts << hud->labelText() + hud->detailsLabelText();
        return texts;
    }
    // A long press on the widget's point, as a finger holds it.
    void longPress(QWidget* widget, QPoint at)
    {
        settle(1000); // a HUD that is fading out still covers the screen
        const QPoint inWindow = widget->mapTo(window.data(), at);
        press(inWindow);
        advance(600);
        release(inWindow);
        harness::processEvents();
    }
    // The chooser the screen pushed: choose the named contacts and finish.
    void chooseAndFinish(const QStringList& names)
    {
        auto* chooser = qobject_cast<ContactSelectionViewController*>(top());
        ASSERT_NE(chooser, nullptr);
        for (const QString& name : names) {
            bool found = false;
            for (int s = 0; s < chooser->dataSource().size() && !found; ++s)
                for (int r = 0; r < chooser->dataSource()[s].size() && !found; ++r)
                    if (ContactSelectionViewController::usernameOf(chooser->dataSource()[s][r]) == name) {
                        chooser->tableView()->scrollToRowAtIndexPath(
                            { s, r }, platform::TableView::ScrollPosition::Top, false);
                        harness::tap(chooser->tableView()->cellForRowAtIndexPath({ s, r }));
                        found = true;
                    }
            ASSERT_TRUE(found) << name.toStdString();
        }
        harness::tap(chooser->doneButton());
    }

    BaseNaviViewController* nav = nullptr;
};

// The screens against a private messaging server: the app's kit signed in as `me`, whose buddy list
// is seeded with follow states, and a second account, `other`, that owns groups of its own.
class GroupsServerTest : public GroupsScreenTest {
protected:
    void SetUp() override
    {
        GroupsScreenTest::SetUp();
        ASSERT_TRUE(ProsodyServer::shared().ensureStarted()) << "prosody did not start";
        static int run = 0;
        const QString stem = QStringLiteral("x%1x%2").arg(QCoreApplication::applicationPid()).arg(++run);
        me = QStringLiteral("me") + stem;
        other = QStringLiteral("other") + stem;
        for (const char* peer : { "u1", "u2", "u3", "u4" })
            peers << QString::fromLatin1(peer) + stem;
        for (const QString& user : QStringList { me, other } + peers)
            ASSERT_TRUE(ProsodyServer::shared().registerUser(user));
        // Followed both ways, followed, not followed, following the user.
        ASSERT_TRUE(seedRoster(me,
            { { peers[0], "both" }, { peers[1], "to" }, { peers[2], "none" }, { peers[3], "from" },
                { other, "both" } }));
        app = signedIn(me, appHeard);
        Services::install<platform::MessagingKit>(std::static_pointer_cast<platform::MessagingKit>(app));
        owner = signedIn(other, ownerHeard);
    }
    void TearDown() override
    {
        for (auto& [kit, heard] : signedInKits)
            kit->removeDelegate(heard);
        GroupsScreenTest::TearDown();
    }

    static bool seedRoster(const QString& user, const QList<std::pair<QString, QString>>& items)
    {
        QString lua = QStringLiteral(">local rm = require \"core.rostermanager\"; local r = rm.load_roster(\"%1\", "
                                     "\"localhost\");")
                          .arg(user);
        for (const auto& [contact, subscription] : items)
            lua += QStringLiteral(" r[\"%1@localhost\"] = { subscription = \"%2\", groups = {} };")
                       .arg(contact, subscription);
        lua += QStringLiteral(" return rm.save_roster(\"%1\", \"localhost\", r)").arg(user);
        return ProsodyServer::shared().admin(lua);
    }

    std::shared_ptr<platform::XmppMessagingKit> signedIn(const QString& user, GroupHeard& heard)
    {
        auto kit = messaging_test::signedInKit(
            user, tempPath(), heard, [&] { return heard.synced > 0; }, 20000);
        signedInKits.push_back({ kit, &heard });
        return kit;
    }

    // A group made on the server by that kit; empty when it failed.
    static MessagingGroup makeGroup(
        platform::MessagingKit& kit, const QString& subject, int style, const QStringList& invitees)
    {
        std::optional<MessagingGroup> made;
        bool done = false;
        kit.createGroup(subject, QStringLiteral("简介"), invitees, {}, style, [&](const auto& g, const auto&) {
            made = g;
            done = true;
        });
        EXPECT_TRUE(harness::waitUntil([&] { return done; }, 10000));
        EXPECT_TRUE(made.has_value()) << subject.toStdString();
        return made.value_or(MessagingGroup {});
    }
    // The group as the server has it now.
    static std::optional<MessagingGroup> fetched(platform::MessagingKit& kit, const QString& groupId)
    {
        std::optional<MessagingGroup> group;
        bool done = false;
        kit.fetchGroupInfo(groupId, true, [&](const auto& g, const auto&) {
            group = g;
            done = true;
        });
        EXPECT_TRUE(harness::waitUntil([&] { return done; }, 10000));
        return group;
    }
    // The detail screen of the group once its fetch is in.
    ChatGroupDetailViewController* openDetail(const QString& groupId, const QString& ownerName)
    {
        auto* detail = push(ChatGroupDetailViewController::initWithGroupId(groupId));
        EXPECT_TRUE(harness::waitUntil(
            [&] { return detail->chatGroup().owner == ownerName && !detail->dataSource().isEmpty(); }, 10000));
        settle(1000);
        return detail;
    }

    QString me, other;
    QStringList peers;
    GroupHeard appHeard, ownerHeard;
    std::shared_ptr<platform::XmppMessagingKit> app, owner;
    std::vector<std::pair<std::shared_ptr<platform::XmppMessagingKit>, GroupHeard*>> signedInKits;
};

} // namespace groupstest
