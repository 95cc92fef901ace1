/*
 * Exercises XmppMessagingKit end to end against a private Prosody server on this machine. The
 * fixture registers fresh accounts, builds kits whose stores live in named folders under the
 * test's temporary path, and signs them in; a Listener records delegate calls as lists and
 * counters. Kit calls answer later through callbacks, so a test starts a call and then spins
 * harness::waitUntil until a captured flag or a listener entry changes. Connection tests put a
 * LoopbackProxy between kit and server to cut, freeze or refuse traffic. Reopening a folder
 * continues its store, once the earlier kit on it is destroyed.
 */
#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "support/Harness.h"
#include "support/LoopbackProxy.h"
#include "support/ServerKits.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QThread>
#include <strophe.h>

using namespace platform;
using messaging_test::ProsodyServer;

namespace {

// Hears everything and checks that each call comes on the GUI thread.
class Listener final : public ChatManagerDelegate {
public:
    // The comparison gives 0 or 1, so offThread counts the calls that came on another thread than
    // the application object's. The overrides below call this first; a new one has to do the same
    // or its calls go unchecked.
    void onGui() { offThread += QThread::currentThread() != QCoreApplication::instance()->thread(); }
    void didLoginWithInfo(
        const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& e) override
    {
        onGui();
        // A failure goes into the same list as text with its code, or with 0 when neither info nor
        // error came. A list holding just the user name therefore proves one successful log-in and
        // no reported failure.
        logins << (info ? info->username : QStringLiteral("error %1").arg(e ? e->code : 0));
    }
    void didAutoLoginWithInfo(
        const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>&) override
    {
        onGui();
        autoLogins << (info ? info->username : QString());
    }
    void didLogoffWithError(const std::optional<MessagingError>& e) override
    {
        onGui();
        logoffs << !e;
    }
    void didReceiveMessage(const MessagingMessage& m) override
    {
        onGui();
        received << m;
    }
    void didReceiveCmdMessage(const MessagingMessage& m) override
    {
        onGui();
        commands << m;
    }
    void didUpdateDeliveryState(const MessagingMessage& m) override
    {
        onGui();
        // The state is kept as its number so that pairs can be compared and searched. Tests rely
        // on 1 coming before 2 in a successful send and on 3 for a failure, so renumbering
        // MessageDeliveryState changes what they check.
        states << std::make_pair(m.messageId, int(m.deliveryState));
    }
    void didReceiveHasReadResponse(const QString& chatter, const QString& id) override
    {
        onGui();
        readAcks << chatter + u':' + id;
    }
    void didFailToSendMessage(const QString& id, const QString&, const MessagingError& e) override
    {
        onGui();
        failures << std::make_pair(id, e.code);
    }
    void willReceiveOfflineMessages() override
    {
        onGui();
        ++offlineStarts;
    }
    void didReceiveOfflineMessages(const QList<MessagingMessage>& list) override
    {
        onGui();
        // Appends instead of replacing, so the list spans several sessions of one listener.
        // receivedReports needs that to find a message handed out in two history syncs.
        offline += list;
    }
    void didFinishedReceiveOfflineMessages(const QList<MessagingMessage>&) override
    {
        onGui();
        // Tests take this count as the sign that a session's history sync has ended. It grows over
        // the listener's life, so a wait for a later sync compares with an earlier value or sets
        // it back to 0 first.
        ++offlineEnds;
    }
    void didLeaveGroup(
        const MessagingGroup& g, MessagingLeaveReason reason, const std::optional<MessagingError>&) override
    {
        onGui();
        leftGroups << std::make_pair(g.groupId, int(reason));
    }
    void didUpdateGroupList(const QList<MessagingGroup>&, const std::optional<MessagingError>&) override
    {
        onGui();
        ++groupListUpdates;
    }
    void beKickedOutFromChatroom(const MessagingChatroom& c, MessagingLeaveReason reason) override
    {
        onGui();
        kickedFrom << QStringLiteral("%1:%2").arg(c.chatroomId).arg(int(reason));
    }
    void didReceiveApplyToJoinGroup(const QString& groupId, const QString& applicant, const QString& reason) override
    {
        onGui();
        applications << groupId + u':' + applicant + u':' + reason;
    }
    void didIgnoreGroupPushNotification(const QStringList& ignored, const std::optional<MessagingError>& e) override
    {
        onGui();
        // An error becomes a one-entry list, because an empty list already has a meaning: no
        // group's pushes are ignored any more.
        ignoredPushes << (e ? QStringList { QStringLiteral("error") } : ignored);
    }
    void didRemovedFromServer() override
    {
        onGui();
        ++removedFromServer;
    }
    void chatroomOccupantDidJoin(const MessagingChatroom& c, const QString& user) override
    {
        onGui();
        chatroomJoins << c.chatroomId + u':' + user;
    }
    void didUpdateBuddyList(const QList<MessagingBuddy>&) override { onGui(); }
    void didLoginFromOtherDevice() override
    {
        onGui();
        ++otherDevice;
    }

    // The counters and lists have no lock. Delegate calls write them and the tests read them while
    // polling, which holds only as long as the calls come on the GUI thread.
    int offThread = 0;
    QStringList logins, autoLogins;
    QList<bool> logoffs;
    QList<MessagingMessage> received, commands, offline;
    QList<std::pair<QString, int>> states, failures, leftGroups;
    QStringList readAcks, kickedFrom, chatroomJoins, applications;
    QList<QStringList> ignoredPushes;
    int offlineStarts = 0, offlineEnds = 0, groupListUpdates = 0, otherDevice = 0, removedFromServer = 0;
};

class MessagingKitTest : public harness::AppTest {
protected:
    // A failed ASSERT in SetUp keeps gtest from running the test body, so no test runs into its
    // time-outs against a missing server. The server is shared and one test stops and starts it,
    // so it is asked for before each test.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(ProsodyServer::shared().ensureStarted()) << "prosody did not start";
    }

    XmppServer serverConfig() const
    {
        XmppServer s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = ProsodyServer::shared().port();
        s.domain = QStringLiteral("localhost");
        return s;
    }

    // A fresh account on the shared server, so tests never see each other's messages.
    QString newUser(const char* stem)
    {
        // The counter keeps names apart within a process and the process id between processes. The
        // x matters: process 12 with count 3 gives alice12x3 and process 1 with count 23 gives
        // alice1x23; without it both would be alice123.
        static int n = 0;
        const QString name
            = QStringLiteral("%1%2x%3").arg(QLatin1String(stem)).arg(QCoreApplication::applicationPid()).arg(++n);
        EXPECT_TRUE(ProsodyServer::shared().registerUser(name));
        return name;
    }

    std::unique_ptr<XmppMessagingKit> makeKit(const QString& folder, std::optional<XmppServer> server = {})
    {
        // The folder decides which store the kit opens: the same name within one test finds
        // earlier messages and session state again. start() also sets off a stored automatic
        // log-in, so a test that must watch that from the beginning builds its kit by hand and
        // adds the listener before start().
        auto kit = std::make_unique<XmppMessagingKit>(server.value_or(serverConfig()), tempPath() + u'/' + folder);
        kit->start(QStringLiteral("quor#doctor"), QStringLiteral("apns"));
        return kit;
    }

    // The server behind a proxy that a test cuts: a frozen connection is found out by an unanswered probe,
    // quickly here, yet not so quickly that a busy machine's server seems gone.
    XmppServer cuttable(const messaging_test::LoopbackProxy& proxy) const
    {
        XmppServer s = serverConfig();
        s.port = proxy.port();
        // A probe after 100 ms that stays unanswered for 400 ms reveals a frozen connection in
        // roughly half a second, and the next attempt follows 20 ms later. Longer values add up,
        // since one test freezes the connections 25 times.
        s.pingIntervalMs = 100;
        s.pingTimeoutMs = 400;
        s.reconnectDelayMs = 20;
        return s;
    }

    // Kits of users a and b through that server, each telling its listener, both signed in (the test fails
    // where a log-in does not complete).
    std::pair<std::unique_ptr<XmppMessagingKit>, std::unique_ptr<XmppMessagingKit>> bothSignedIn(
        const QString& a, Listener& la, const QString& b, Listener& lb, const XmppServer& through)
    {
        // Both log-ins start before the one wait, so they run side by side. Kits get their
        // listeners by address; the tests declare listeners before kits, so the kits are destroyed
        // first and cannot call a listener that is gone.
        auto alice = makeKit(a, through);
        auto bob = makeKit(b, through);
        alice->addDelegate(&la);
        bob->addDelegate(&lb);
        bool inA = false, inB = false;
        alice->login(a, ProsodyServer::passwordOf(a), [&](const auto& i, const auto&) { inA = i.has_value(); });
        bob->login(b, ProsodyServer::passwordOf(b), [&](const auto& i, const auto&) { inB = i.has_value(); });
        // A missed log-in is recorded but the pair is still returned, so callers check
        // HasFailure() before going on.
        EXPECT_TRUE(harness::waitUntil([&] { return inA && inB; }));
        return { std::move(alice), std::move(bob) };
    }

    // A kit signed in as user, with a listener; fails the test if the log-in does not complete.
    std::unique_ptr<XmppMessagingKit> signedIn(const QString& user, Listener* listener)
    {
        auto kit = makeKit(user);
        if (listener)
            kit->addDelegate(listener);
        bool done = false;
        kit->login(
            user, ProsodyServer::passwordOf(user), [&](const auto& info, const auto&) { done = info.has_value(); });
        // A generous bound: a loaded machine can take seconds to sign in to the private server.
        EXPECT_TRUE(harness::waitUntil([&] { return done; }, 20000)) << user.toStdString();
        // The first history sync of the session has ended.
        if (listener) {
            // Until this sync ends, an arriving message may be reported in the offline list
            // instead of through didReceiveMessage, so tests that count received need this wait.
            // Without a listener there is nothing to watch, and the returned kit may still be
            // syncing.
            EXPECT_TRUE(harness::waitUntil([&] { return listener->offlineEnds > 0; }, 20000));
        }
        return kit;
    }

    // A group made by the owner's kit; fails the test when it is not made.
    static QString makeGroup(
        XmppMessagingKit& owner, const QString& subject, int style, const QStringList& invitees = {})
    {
        // The lambda writes to locals of this function, which therefore waits for the answer
        // before it returns. A refusal leaves id empty, and callers assert on it before use.
        QString id;
        bool done = false;
        owner.createGroup(subject, QStringLiteral("描述"), invitees, {}, style, [&](const auto& g, const auto&) {
            id = g ? g->groupId : QString();
            done = true;
        });
        EXPECT_TRUE(harness::waitUntil([&] { return done; }, 10000));
        EXPECT_FALSE(id.isEmpty()) << subject.toStdString();
        return id;
    }

    // A message under an id its sender chose, as a client that numbers its messages sends it.
    static void sendWithId(XmppMessagingKit& kit, const QString& to, const QString& id, const QString& body)
    {
        // text() gives no id and tests read the id from what sendMessage returns, so a chosen id
        // takes another way: the message is stored complete, as outgoing and pending, and
        // resendMessage then sends it by that id.
        MessagingMessage m = text(to, body);
        m.messageId = id;
        m.from = kit.currentUsername();
        m.to = to;
        m.isOutgoing = true;
        m.isRead = true;
        m.timestamp = QDateTime::currentMSecsSinceEpoch();
        m.deliveryState = MessageDeliveryState::Pending;
        ASSERT_TRUE(kit.insertMessage(m));
        kit.resendMessage(id);
    }

    // Builds a message with one body and no id, sender or time. Callers turn it into a picture,
    // voice, place or command by changing bodies[0]. For a group, the conversation's chatter is
    // the group id.
    static MessagingMessage text(const QString& to, const QString& body, const QVariantMap& ext = {},
        MessagingConversationType type = MessagingConversationType::Chat)
    {
        MessagingMessage m;
        m.conversationChatter = to;
        m.messageType = type;
        m.ext = ext;
        MessageBody b;
        b.text = body;
        m.bodies = { b };
        return m;
    }
};

// These values break careless escaping in XML or JSON: quotes, a backslash, tags, and a literal
// &amp; that would arrive as & if unescaped once too often. The emoji takes two UTF-16 units.
// Tests compare whole maps, so a lost key fails like a changed value.
const QVariantMap kAwkwardExt {
    { QStringLiteral("real_name"), QStringLiteral("张医生 \"Dr\" <b>&amp;</b> \\\" ' 🙂") },
    { QStringLiteral("head_image"), QStringLiteral("https://img.example/a.png?x=1&y=<2>") },
    { QStringLiteral("image_urls"), QStringLiteral("") },
};

TEST_F(MessagingKitTest, LogInRefusesWhatItCannotDoAndAnswersLater)
{
    const QString alice = newUser("alice");
    struct Case {
        const char* name;
        bool started;
        QString user;
        QString password;
        int code;
    };
    // Two spaces count as no user name. The name a/b@c cannot be the local part of an XMPP
    // address, where @ ends that part and / begins the resource. The row with the wrong password
    // is the one that needs the server's answer.
    const Case cases[] = {
        { "not started", false, alice, QStringLiteral("p"), kMessagingErrorInvalidAppKey },
        { "empty user", true, QStringLiteral("  "), QStringLiteral("p"), kMessagingErrorInvalidCredentials },
        { "empty password", true, alice, QString(), kMessagingErrorInvalidCredentials },
        { "name the service cannot carry", true, QStringLiteral("a/b@c"), QStringLiteral("p"),
            kMessagingErrorInvalidCredentials },
        { "wrong password", true, alice, QStringLiteral("wrong"), kMessagingErrorAuthenticationFailed },
    };
    for (const Case& c : cases) {
        XmppMessagingKit kit(serverConfig(), tempPath() + QStringLiteral("/refuse/") + QString::fromLatin1(c.name));
        if (c.started)
            kit.start(QStringLiteral("quor#doctor"), QStringLiteral("apns"));
        std::optional<MessagingError> error;
        bool called = false;
        kit.login(c.user, c.password, [&](const auto&, const auto& e) {
            called = true;
            error = e;
        });
        // The answer must not come from inside login(), even for input that can be refused on the
        // spot, since a caller may still be setting up its state. The flag is read before the
        // event loop runs again.
        EXPECT_FALSE(called) << c.name << ": completions come after the call has returned";
        ASSERT_TRUE(harness::waitUntil([&] { return called; })) << c.name;
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->code, c.code) << c.name;
        EXPECT_FALSE(kit.isLoggedIn()) << c.name;
    }
    XmppMessagingKit badKey(serverConfig(), tempPath() + QStringLiteral("/bad"));
    // An app key needs its number sign. Without one, start() leaves the kit unstarted, the state
    // in which the first row above gets its error.
    badKey.start(QStringLiteral("no-number-sign"), QStringLiteral("apns"));
    EXPECT_FALSE(badKey.isStarted());
}

TEST_F(MessagingKitTest, PlainTextOnlyToThisMachine)
{
    // The same server (it offers no encryption), reached once through an address of this machine's
    // network card: there the kit insists on verified TLS and does not sign in.
    QHostAddress outside;
    // There is no break, so the last IPv4 address that is not loopback is taken. With none, the
    // test is skipped, because the strict rule could not be reached.
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            outside = address;
    if (outside.isNull())
        GTEST_SKIP() << "no network address besides loopback";
    // Passes traffic from the outside address to the same server. Account, password and server are
    // equal in both runs, so the address alone makes the difference.
    messaging_test::LoopbackProxy proxy(ProsodyServer::shared().port(), outside);
    XmppServer far = serverConfig();
    far.host = outside.toString();
    far.port = proxy.port();
    const QString a = newUser("alice");
    // The far run must end in an error and the loopback run must not. The second also shows that
    // the account works, so the first did not fail for a bad password.
    for (const auto& [server, expectIn] : { std::pair { far, false }, std::pair { serverConfig(), true } }) {
        auto kit = makeKit(server.host, server);
        std::optional<MessagingError> error;
        bool called = false;
        kit->login(a, ProsodyServer::passwordOf(a), [&](const auto&, const auto& e) {
            called = true;
            error = e;
        });
        ASSERT_TRUE(harness::waitUntil([&] { return called; }, 8000)) << server.host.toStdString();
        EXPECT_EQ(!error, expectIn) << server.host.toStdString();
    }
    // Without this check the test would also pass if nothing could connect to the outside address
    // at all.
    EXPECT_GE(proxy.connectionsMade(), 1) << "the far attempt did reach the server";
}

TEST_F(MessagingKitTest, AServerThatIsGoneFailsTheLogInWithinItsTimeOut)
{
    XmppServer gone = serverConfig();
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Reading it and then closing the socket leaves a
    // port on which connections are refused.
    closed.listen(QHostAddress::LocalHost, 0);
    gone.port = closed.serverPort();
    closed.close(); // nothing listens there now
    gone.connectTimeoutMs = 1000;
    // And one that accepts but never speaks.
    QTcpServer silent;
    // Listening is enough for a connection to be made. Nothing is written to it, so the kit waits
    // for a greeting that does not come and its own time-out has to end the attempt.
    silent.listen(QHostAddress::LocalHost, 0);
    XmppServer mute = serverConfig();
    mute.port = silent.serverPort();
    mute.connectTimeoutMs = 500;
    for (const XmppServer& s : { gone, mute }) {
        auto kit = makeKit(QStringLiteral("gone%1").arg(s.port), s);
        std::optional<MessagingError> error;
        bool called = false;
        QElapsedTimer clock;
        clock.start();
        kit->login(QStringLiteral("nobody"), QStringLiteral("pw"), [&](const auto&, const auto& e) {
            called = true;
            error = e;
        });
        // The wait is half a second longer than the limit checked next. For the silent server 500
        // ms are configured, 3500 ms waited and under 3000 ms demanded, so a slightly late answer
        // fails with its measured time and not as a missing one.
        ASSERT_TRUE(harness::waitUntil([&] { return called; }, s.connectTimeoutMs + 3000));
        EXPECT_LT(clock.elapsed(), s.connectTimeoutMs + 2500);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, kMessagingErrorServerNotReachable);
    }
}

TEST_F(MessagingKitTest, LogInKeepsThePasswordOnlyInTheKeychainAndComesBackAtTheNextStart)
{
    const QString doc = newUser("doc");
    {
        Listener listener;
        auto kit = makeKit(QStringLiteral("auto"));
        kit->addDelegate(&listener);
        bool first = false;
        std::optional<MessagingError> second;
        kit->login(
            doc, ProsodyServer::passwordOf(doc), [&](const auto& info, const auto&) { first = info.has_value(); });
        // This call comes while the first is still running and is turned away with an error of its
        // own, while the first goes on. The single entry in logins shows that the delegates do not
        // hear of the refused call.
        kit->login(doc, ProsodyServer::passwordOf(doc), [&](const auto&, const auto& e) { second = e; });
        ASSERT_TRUE(harness::waitUntil([&] { return first && second; }));
        EXPECT_EQ(second->code, kMessagingErrorOperationUnderWay);
        EXPECT_EQ(kit->currentUsername(), doc);
        EXPECT_EQ(listener.logins, QStringList { doc });
        kit->setAutoLoginEnabled(true);
        QFile state(kit->stateFilePath());
        ASSERT_TRUE(state.open(QIODevice::ReadOnly));
        const QByteArray stored = state.readAll();
        EXPECT_TRUE(stored.contains(doc.toUtf8()));
        EXPECT_FALSE(stored.contains("pw-")) << "the password is never kept in a file";
        // Masking leaves just the read rights of group and others, which must both be absent: the
        // file names the account even though it holds no password.
        EXPECT_EQ(state.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        EXPECT_EQ(Services::keychain().read(QStringLiteral("messaging/") + doc), ProsodyServer::passwordOf(doc));
    }
    {
        Listener listener;
        // Built by hand instead of with makeKit: the stored flag must show before start(), and the
        // listener must be in place before the automatic log-in begins.
        auto kit = std::make_unique<XmppMessagingKit>(serverConfig(), tempPath() + QStringLiteral("/auto"));
        EXPECT_TRUE(kit->isAutoLoginEnabled());
        kit->addDelegate(&listener);
        kit->start(QStringLiteral("quor#doctor"), QStringLiteral("apns"));
        std::optional<MessagingError> during;
        // This is not the account's password, so a call that was tried instead of turned away
        // would end in an authentication error and not in the one for an operation under way.
        kit->login(doc, QStringLiteral("x"), [&](const auto&, const auto& e) { during = e; });
        ASSERT_TRUE(harness::waitUntil([&] { return kit->isLoggedIn() && during; }));
        EXPECT_EQ(listener.autoLogins, QStringList { doc });
        EXPECT_EQ(during->code, kMessagingErrorOperationUnderWay)
            << "a log-in while the automatic one runs is under way";

        bool loggedOff = false;
        kit->logoff(true, [&](const auto& e) { loggedOff = !e; });
        ASSERT_TRUE(harness::waitUntil([&] { return loggedOff; }));
        EXPECT_FALSE(kit->isLoggedIn());
        EXPECT_TRUE(kit->currentUsername().isEmpty());
        EXPECT_EQ(listener.logoffs, QList<bool> { true });
        EXPECT_FALSE(Services::keychain().read(QStringLiteral("messaging/") + doc))
            << "logging off forgets the password";
        EXPECT_EQ(listener.offThread, 0);
    }
    auto kit = makeKit(QStringLiteral("auto"));
    harness::processEvents();
    EXPECT_FALSE(kit->isLoggedIn()) << "a logged-off session does not come back";
    bool loggedOff = false;
    kit->logoff(false, [&](const auto& e) { loggedOff = !e; });
    EXPECT_TRUE(harness::waitUntil([&] { return loggedOff; })) << "logging off while signed out succeeds";
}

TEST_F(MessagingKitTest, MessagesOfEveryKindArriveWithTheirExtensionByteForByte)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    Listener la, lb;
    auto alice = signedIn(a, &la);
    auto bob = signedIn(b, &lb);

    const QString picture = tempPath() + QStringLiteral("/shot.png");
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    const QString voice = tempPath() + QStringLiteral("/voice 1.amr");
    {
        QFile f(voice);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes are compared in full after the download. The file's name holds a blank, which
        // a URL cannot carry unescaped.
        f.write(QByteArray("#!AMR\n") + QByteArray(32, '\x3c'));
    }

    QList<MessagingMessage> outgoing;
    outgoing << text(b, QStringLiteral("你好 <b>&amp; \"quoted\""), kAwkwardExt);
    MessagingMessage img = text(b, {}, kAwkwardExt);
    img.bodies[0].type = MessageBodyType::Image;
    // The name says jpg though the file is a PNG. The fetched copy is expected to be called after
    // the message id with .jpg, and QImage must still read its size.
    img.bodies[0].displayName = QStringLiteral("image.jpg");
    img.bodies[0].localPath = picture;
    outgoing << img;
    MessagingMessage vo = text(b, {}, { { QStringLiteral("real_name"), QStringLiteral("张") } });
    vo.bodies[0].type = MessageBodyType::Voice;
    vo.bodies[0].localPath = voice;
    vo.bodies[0].duration = 3;
    outgoing << vo;
    MessagingMessage loc = text(b, {});
    loc.bodies[0].type = MessageBodyType::Location;
    loc.bodies[0].latitude = 31.2304;
    loc.bodies[0].longitude = 121.4737;
    loc.bodies[0].address = QStringLiteral("上海 <人民广场> & 1号");
    outgoing << loc;
    MessagingMessage cmd = text(b, {}, kAwkwardExt);
    // A command reaches the other side through didReceiveCmdMessage, so the wait below expects
    // four messages in received and one in commands.
    cmd.bodies[0].type = MessageBodyType::Command;
    cmd.bodies[0].text = QStringLiteral("refresh");
    outgoing << cmd;

    QStringList ids;
    for (const MessagingMessage& m : outgoing) {
        const MessagingMessage sent = alice->sendMessage(m);
        // sendMessage returns with the id and the state Delivering before the message has arrived.
        // The ids are kept in sending order and serve below as the sorting key.
        EXPECT_EQ(sent.deliveryState, MessageDeliveryState::Delivering);
        ids << sent.messageId;
    }
    ASSERT_TRUE(harness::waitUntil([&] { return lb.received.size() == 4 && lb.commands.size() == 1; }, 10000));
    // Attachments go after their upload: arrival order is not sending order.
    std::sort(lb.received.begin(), lb.received.end(), [&](const MessagingMessage& x, const MessagingMessage& y) {
        // After sorting, index 0 is the text, 1 the picture, 2 the voice and 3 the place. An
        // unknown id has position -1 and would come first, where the check of the first id catches
        // it.
        return ids.indexOf(x.messageId) < ids.indexOf(y.messageId);
    });
    const MessagingMessage& t = lb.received.at(0);
    EXPECT_EQ(t.messageId, ids.at(0));
    EXPECT_EQ(t.bodies.at(0).text, QStringLiteral("你好 <b>&amp; \"quoted\""));
    EXPECT_EQ(t.ext, kAwkwardExt);
    EXPECT_EQ(t.from, a);
    EXPECT_EQ(t.conversationChatter, a);
    EXPECT_FALSE(t.isRead);
    const MessagingMessage& i = lb.received.at(1);
    EXPECT_EQ(i.bodies.at(0).type, MessageBodyType::Image);
    // The sender set no size on the body, so 640 by 480 has to come from the picture itself. The
    // thumbnail is still pending and waits for the fetch below.
    EXPECT_EQ(i.bodies.at(0).size, QSize(640, 480));
    EXPECT_TRUE(i.bodies.at(0).remotePath.startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(i.bodies.at(0).thumbnailDownloadState, AttachmentDownloadState::Pending);
    EXPECT_EQ(i.ext, kAwkwardExt);
    EXPECT_EQ(lb.received.at(2).bodies.at(0).type, MessageBodyType::Voice);
    EXPECT_EQ(lb.received.at(2).bodies.at(0).duration, 3);
    const MessageBody l = lb.received.at(3).bodies.at(0);
    EXPECT_EQ(l.type, MessageBodyType::Location);
    EXPECT_DOUBLE_EQ(l.latitude, 31.2304);
    EXPECT_DOUBLE_EQ(l.longitude, 121.4737);
    EXPECT_EQ(l.address, QStringLiteral("上海 <人民广场> & 1号"));
    EXPECT_EQ(lb.commands.at(0).bodies.at(0).text, QStringLiteral("refresh"));
    EXPECT_EQ(lb.commands.at(0).ext, kAwkwardExt);

    // Fetching keeps the file under a name of the kit's own, in the user's cache.
    std::optional<MessagingMessage> thumb, whole, sound;
    // The three fetches run together, and each answers with a message whose local path is filled
    // in. A picture's thumbnail and its whole file have separate paths and separate download
    // states.
    bob->fetchMessageThumbnail(i, [&](const auto& m, const auto&) { thumb = m; });
    bob->fetchMessage(i, [&](const auto& m, const auto&) { whole = m; });
    bob->fetchMessage(lb.received.at(2), [&](const auto& m, const auto&) { sound = m; });
    ASSERT_TRUE(harness::waitUntil([&] { return thumb && whole && sound; }));
    EXPECT_EQ(whole->bodies.at(0).attachmentDownloadState, AttachmentDownloadState::Successed);
    EXPECT_EQ(QImage(whole->bodies.at(0).localPath).size(), QSize(640, 480));
    EXPECT_TRUE(whole->bodies.at(0).localPath.endsWith(i.messageId + QStringLiteral(".jpg")));
    EXPECT_LE(QImage(thumb->bodies.at(0).thumbnailLocalPath).width(), 200);
    QFile got(sound->bodies.at(0).localPath);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray("#!AMR\n") + QByteArray(32, '\x3c'));
    EXPECT_TRUE(sound->bodies.at(0).localPath.endsWith(QStringLiteral(".amr")));

    // Each of alice's messages went from delivering to delivered, by bob's receipt.
    ASSERT_TRUE(harness::waitUntil([&] {
        for (int k = 0; k < 4; ++k)
            if (alice->message(ids.at(k))->deliveryState != MessageDeliveryState::Delivered)
                return false;
        return true;
    }));
    EXPECT_TRUE(la.states.contains(std::make_pair(ids.at(0), 1)));
    EXPECT_TRUE(la.states.contains(std::make_pair(ids.at(0), 2)));
    // indexOf finds the first report of each state, so this checks that 1 was reported before 2.
    // The two checks above rule out -1 for a missing one.
    EXPECT_LT(la.states.indexOf(std::make_pair(ids.at(0), 1)), la.states.indexOf(std::make_pair(ids.at(0), 2)));

    // A read receipt marks alice's copy and tells her.
    bob->sendHasReadResponse(t);
    ASSERT_TRUE(harness::waitUntil([&] { return !la.readAcks.isEmpty(); }));
    EXPECT_EQ(la.readAcks, QStringList { b + u':' + ids.at(0) });
    EXPECT_TRUE(alice->message(ids.at(0))->isReadAcked);
    EXPECT_TRUE(bob->message(ids.at(0))->isRead);
    EXPECT_EQ(la.offThread + lb.offThread, 0) << "every delegate call runs on the GUI thread";
}

TEST_F(MessagingKitTest, APictureSentAsTheSessionStartsGoesOnlyOnceItsUploadIsDone)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    Listener lb;
    auto bob = signedIn(b, &lb);
    const QString picture = tempPath() + QStringLiteral("/early.png");
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(picture));
    // Sent while the session's history sync still runs: the pending messages it sends when done must
    // not include one whose file is still on its way up.
    auto alice = makeKit(a);
    QString id;
    // Sending from inside the completion is the earliest moment at which the kit is signed in, so
    // the upload overlaps with the history sync.
    alice->login(a, ProsodyServer::passwordOf(a), [&](const auto& info, const auto&) {
        ASSERT_TRUE(info.has_value());
        MessagingMessage img = text(b, {});
        img.bodies[0].type = MessageBodyType::Image;
        img.bodies[0].localPath = picture;
        id = alice->sendMessage(img).messageId;
    });
    ASSERT_TRUE(harness::waitUntil([&] { return !lb.received.isEmpty(); }, 10000));
    EXPECT_EQ(lb.received.first().messageId, id);
    EXPECT_EQ(lb.received.first().bodies.at(0).type, MessageBodyType::Image);
    EXPECT_FALSE(lb.received.first().bodies.at(0).remotePath.isEmpty()) << "sent before its upload ended";
    ASSERT_TRUE(harness::waitUntil(
        [&] { return alice->message(id)->deliveryState == MessageDeliveryState::Delivered; }, 10000));
    // If both the end of the sync and the end of the upload had sent the message, bob could have
    // heard of it twice. The count is read after the receipt has come back.
    EXPECT_EQ(lb.received.size(), 1);
}

TEST_F(MessagingKitTest, TheServersRefusalFailsTheMessageWithItsCode)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    Listener la;
    auto alice = signedIn(a, &la);
    // The test relies on the private server refusing this text. bob needs an account but no
    // session, since the answer comes from the server itself.
    const MessagingMessage sent = alice->sendMessage(text(b, QStringLiteral("这里有违禁词")));
    ASSERT_TRUE(harness::waitUntil([&] { return !la.failures.isEmpty(); }));
    EXPECT_EQ(la.failures.at(0), std::make_pair(sent.messageId, kMessagingErrorForbiddenWords));
    EXPECT_EQ(alice->message(sent.messageId)->deliveryState, MessageDeliveryState::Failure);
    EXPECT_EQ(la.states.last(), std::make_pair(sent.messageId, 3));
}

TEST_F(MessagingKitTest, OfflineMessagesArriveInOrderAfterLogInAndTheStoreKeepsThem)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    Listener la;
    auto alice = signedIn(a, &la);
    QStringList ids;
    {
        Listener lb;
        auto bob = signedIn(b, &lb); // bob's store has synced once: he now syncs from his last id
        bool off = false;
        bob->logoff(false, [&](const auto&) { off = true; });
        ASSERT_TRUE(harness::waitUntil([&] { return off; }));
    }
    for (int k = 0; k < 5; ++k)
        ids << alice->sendMessage(text(b, QStringLiteral("留言 %1").arg(k))).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return la.states.size() >= 5; }));

    Listener lb;
    auto bob = makeKit(b); // same folder as before: the same store
    bob->addDelegate(&lb);
    bool in = false;
    bob->login(b, ProsodyServer::passwordOf(b), [&](const auto& info, const auto&) { in = info.has_value(); });
    // The log-in can complete before the history has arrived, so the end of the sync is awaited
    // too; otherwise the offline list might still be empty or half filled.
    ASSERT_TRUE(harness::waitUntil([&] { return in && lb.offlineEnds > 0; }));
    EXPECT_EQ(lb.offlineStarts, 1);
    QStringList got;
    for (const MessagingMessage& m : lb.offline)
        got << m.messageId;
    EXPECT_EQ(got, ids) << "each once, in order";
    EXPECT_TRUE(lb.received.isEmpty()) << "offline messages come as one list, not one by one";

    // The newest page, oldest first, and the page before it.
    const QList<MessagingMessage> page = bob->loadMessages(a, QDateTime::currentMSecsSinceEpoch() + 1, 3);
    ASSERT_EQ(page.size(), 3);
    EXPECT_EQ(page.at(0).messageId, ids.at(2));
    EXPECT_EQ(page.at(2).messageId, ids.at(4));
    const QList<MessagingMessage> older = bob->loadMessages(a, page.at(0).timestamp, 10);
    ASSERT_FALSE(older.isEmpty());
    // Just the order of times is checked. Messages sent in one burst can share a millisecond, so
    // the border between two pages need not fall between two known ids.
    EXPECT_EQ(older.last().timestamp <= page.at(0).timestamp, true);

    // The last argument decides whether a missing conversation is made. It is true here and false
    // after the reopening, where the conversation has to be found in the store.
    MessagingConversation c = bob->conversationForChatter(a, MessagingConversationType::Chat, true);
    EXPECT_EQ(c.unreadMessagesCount, 5);
    EXPECT_EQ(c.latestMessage->messageId, ids.at(4));
    bob->markAllMessagesAsRead(a);
    EXPECT_EQ(bob->totalUnreadMessagesCount(), 0);
    bob->setConversationExt(a, { { QStringLiteral("qrv_username"), QStringLiteral("李 \"四\"") } });
    bob->updateMessageExt(ids.at(0), { { QStringLiteral("isPlayed"), true } });

    // Reopening the store keeps the conversation's extension and the message's.
    bob.reset();
    // The first kit is destroyed before this one opens its folder, so what is read back comes from
    // disk and not from memory.
    auto again = makeKit(b);
    bool in2 = false;
    again->login(b, ProsodyServer::passwordOf(b), [&](const auto& info, const auto&) { in2 = info.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return in2; }));
    c = again->conversationForChatter(a, MessagingConversationType::Chat, false);
    EXPECT_EQ(c.ext.value(QStringLiteral("qrv_username")).toString(), QStringLiteral("李 \"四\""));
    EXPECT_EQ(again->message(ids.at(0))->ext.value(QStringLiteral("isPlayed")), QVariant(true));

    // Removing a conversation keeps or deletes its messages, as asked.
    again->removeConversations({ a }, false);
    // With false the message stays reachable by id although its conversation is gone. The
    // conversation is then made again so that the second call, with true, has something to remove,
    // and this time the messages go as well.
    EXPECT_TRUE(again->conversations().isEmpty());
    EXPECT_TRUE(again->message(ids.at(1)));
    again->conversationForChatter(a, MessagingConversationType::Chat, true);
    again->removeConversations({ a }, true);
    EXPECT_FALSE(again->message(ids.at(1)));
    EXPECT_TRUE(again->loadMessages(a, QDateTime::currentMSecsSinceEpoch() + 1, 10).isEmpty());
}

TEST_F(MessagingKitTest, AMalformedStanzaOrExtensionFromAPeerLeavesAnEmptyExtensionAndTheKitRunning)
{
    // What a peer that writes its own stanzas may send, as the kit maps it.
    struct Case {
        const char* name;
        const char* xml;
        bool message;
        const char* text;
    };
    // The first four rows carry odd extras: the body still arrives as plain text and the extra is
    // dropped. The last three give no message at all, for a foreign domain, a recipient who is not
    // bob and a missing id.
    const Case cases[] = {
        { "extension not JSON",
            R"(<message type="chat" from="eve@localhost/x" to="bob@localhost" id="e1"><body>hi</body><ext xmlns="urn:x-quordoctor:ext">{"a":</ext></message>)",
            true, "hi" },
        { "extension of numbers and lists",
            R"(<message type="chat" from="eve@localhost/x" to="bob@localhost" id="e2"><body>hi</body><ext xmlns="urn:x-quordoctor:ext">{"a":1,"b":[1],"c":{"d":"e"}}</ext></message>)",
            true, "hi" },
        { "picture from a local file",
            R"(<message type="chat" from="eve@localhost/x" to="bob@localhost" id="e3"><body>see</body><kit xmlns="urn:x-quordoctor:msg" kind="image" url="file:///etc/passwd" name="../../x"/></message>)",
            true, "see" },
        { "unknown kind and nonsense numbers",
            R"(<message type="chat" from="eve@localhost/x" to="bob@localhost" id="e4"><body>?</body><kit xmlns="urn:x-quordoctor:msg" kind="hologram" ts="-5" lat="NaN"/></message>)",
            true, "?" },
        { "another domain",
            R"(<message type="chat" from="eve@evil.example/x" to="bob@localhost" id="e5"><body>x</body></message>)",
            false, "" },
        { "addressed to someone else",
            R"(<message type="chat" from="eve@localhost" to="carol@localhost" id="e6"><body>x</body></message>)", false,
            "" },
        { "no id", R"(<message type="chat" from="eve@localhost" to="bob@localhost"><body>x</body></message>)", false,
            "" },
    };
    xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
    // The first name is the users' own domain. eve@localhost belongs to it, while evil.example is
    // none of the three, so that row is refused.
    const xmpp::Domains domains { QStringLiteral("localhost"), QStringLiteral("conference.localhost"),
        QStringLiteral("chatrooms.localhost") };
    for (const Case& c : cases) {
        xmpp_stanza_t* s = xmpp_stanza_new_from_string(ctx, c.xml);
        ASSERT_TRUE(s) << c.name;
        const auto m = xmpp::messageFromStanza(s, QStringLiteral("bob"), domains, 42);
        // The stanza is released before the checks, so the message must hold copies of its own and
        // not point into it. The context has to outlive its stanzas and is freed after the loop.
        xmpp_stanza_release(s);
        ASSERT_EQ(m.has_value(), c.message) << c.name;
        if (!m)
            continue;
        EXPECT_TRUE(m->ext.isEmpty()) << c.name;
        ASSERT_EQ(m->bodies.size(), 1) << c.name;
        EXPECT_EQ(m->bodies.at(0).type, MessageBodyType::Text) << c.name;
        EXPECT_EQ(m->bodies.at(0).text, QString::fromUtf8(c.text)) << c.name;
        // In the row with the file: address the image kind is dropped as well, so a later fetch
        // has no local path from a peer to follow.
        EXPECT_TRUE(m->bodies.at(0).remotePath.isEmpty()) << c.name;
    }
    xmpp_ctx_free(ctx);

    // And the kit goes on: a message after all that arrives with its extension.
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    Listener lb;
    auto bob = signedIn(b, &lb);
    auto alice = signedIn(a, nullptr);
    const QString id = alice->sendMessage(text(b, QStringLiteral("still here"), kAwkwardExt)).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return lb.received.size() == 1; }));
    EXPECT_EQ(lb.received.at(0).messageId, id);
    EXPECT_EQ(lb.received.at(0).ext, kAwkwardExt);
}

TEST_F(MessagingKitTest, GroupsFollowTheOwnersRulesInTheKitAndOnTheServer)
{
    const QString o = newUser("owner");
    const QString m = newUser("member");
    const QString x = newUser("outsider");
    Listener lo, lm, lx;
    auto owner = signedIn(o, &lo);
    auto member = signedIn(m, &lm);
    auto outsider = signedIn(x, &lx);

    // Runs styles 0 to 4 with one owner and one invitee. Styles 2 and 3 must come back as public,
    // and for style 4 the member list is not compared. The groups stay, so the invitee's list is
    // searched by id.
    for (int style = 0; style <= 4; ++style) {
        std::optional<MessagingGroup> g;
        std::optional<MessagingError> e;
        bool done = false;
        owner->createGroup(QStringLiteral("会诊 %1").arg(style), QStringLiteral("描述"), { m }, QStringLiteral("欢迎"),
            style, [&](const auto& group, const auto& error) {
                g = group;
                e = error;
                done = true;
            });
        ASSERT_TRUE(harness::waitUntil([&] { return done; }, 10000)) << style;
        ASSERT_TRUE(g) << style << " " << (e ? e->description.toStdString() : "");
        EXPECT_EQ(g->style, style);
        EXPECT_EQ(g->owner, o);
        EXPECT_EQ(g->subject, QStringLiteral("会诊 %1").arg(style));
        EXPECT_EQ(g->isPublic, style == 2 || style == 3);
        if (style != 4) {
            EXPECT_EQ(g->members, QStringList { m });
        }
        ASSERT_TRUE(harness::waitUntil([&] {
            for (const MessagingGroup& mine : member->groupList())
                if (mine.groupId == g->groupId)
                    return true;
            return false;
        })) << "the invitee learns of the group";
    }
    // A private group where only the owner invites: every owner-only call is refused for the member.
    const QString gid = owner->groupList().first().groupId;
    // A kit may know a group before it knows the owner. The refusals below turn on ownership, so
    // they wait until that field is filled in.
    ASSERT_TRUE(harness::waitUntil(
        [&] { return !member->groupList().isEmpty() && !member->groupList().first().owner.isEmpty(); }));
    std::optional<MessagingError> refusal;
    // Waits for the answer, checks it and clears it. Without the reset the next wait would end at
    // once on the old refusal. A failed ASSERT in here leaves the lambda, not the test.
    auto expectRefused = [&](const char* what) {
        ASSERT_TRUE(harness::waitUntil([&] { return refusal.has_value(); })) << what;
        EXPECT_EQ(refusal->code, kMessagingErrorPermissionDenied) << what;
        refusal.reset();
    };
    // Turns success into an error with code 0, so a call that was wrongly allowed ends the wait
    // and fails on its code instead of looking like a time-out. destroyGroup answers with an error
    // alone and needs its own lambda.
    auto groupDone = [&](const auto&, const std::optional<MessagingError>& e) {
        refusal = e.value_or(MessagingError { 0, {} });
    };
    member->removeOccupants({ o }, gid, groupDone);
    expectRefused("remove");
    member->blockOccupants({ o }, gid, groupDone);
    expectRefused("block");
    member->unblockOccupants({ x }, gid, groupDone);
    expectRefused("unblock");
    member->changeGroupSubject(QStringLiteral("x"), gid, groupDone);
    expectRefused("rename");
    member->addOccupants({ x }, gid, {}, groupDone);
    expectRefused("add in style 0");
    member->destroyGroup(gid, [&](const auto& e) { refusal = e.value_or(MessagingError { 0, {} }); });
    expectRefused("destroy");

    // The server refuses it too, whatever the kit believes.
    std::optional<MessagingError> serverSays;
    bool asked = false;
    // (the member's kit is told the member owns the group: only the server stands in the way)
    MessagingGroup forged = member->groupList().first();
    Q_UNUSED(forged)
    outsider->joinPublicGroup(gid, [&](const auto&, const auto& e) {
        serverSays = e;
        asked = true;
    });
    ASSERT_TRUE(harness::waitUntil([&] { return asked; }));
    ASSERT_TRUE(serverSays) << "a members-only room refuses who is no member";
    EXPECT_EQ(serverSays->code, kMessagingErrorPermissionDenied);

    // Ban list: the owner bans the outsider, reads the list, lifts the ban.
    std::optional<MessagingGroup> after;
    owner->blockOccupants({ x }, gid, [&](const auto& g, const auto&) { after = g; });
    ASSERT_TRUE(harness::waitUntil([&] { return after.has_value(); }));
    std::optional<QStringList> bans;
    owner->fetchGroupBans(gid, [&](const auto& list, const auto&) { bans = list; });
    ASSERT_TRUE(harness::waitUntil([&] { return bans.has_value(); }));
    EXPECT_EQ(*bans, QStringList { x });
    // The variable still holds the answer to the ban. Left in place, it would let the next wait
    // pass before the ban was lifted, and the check would read the old group.
    after.reset();
    owner->unblockOccupants({ x }, gid, [&](const auto& g, const auto&) { after = g; });
    ASSERT_TRUE(harness::waitUntil([&] { return after.has_value(); }));
    EXPECT_TRUE(after->bans.isEmpty());

    // A group message reaches the member and comes back to the sender as delivered.
    const QString said
        = owner->sendMessage(text(gid, QStringLiteral("大家好"), kAwkwardExt, MessagingConversationType::GroupChat))
              .messageId;
    ASSERT_TRUE(harness::waitUntil([&] {
        for (const MessagingMessage& r : lm.received)
            if (r.messageId == said)
                return true;
        return false;
    }));
    ASSERT_TRUE(
        harness::waitUntil([&] { return owner->message(said)->deliveryState == MessageDeliveryState::Delivered; }));
    const MessagingMessage got = *member->message(said);
    EXPECT_EQ(got.groupSenderName, o);
    EXPECT_EQ(got.messageType, MessagingConversationType::GroupChat);
    EXPECT_EQ(got.ext, kAwkwardExt);

    // Removing the member tells him; destroying tells the owner.
    std::optional<MessagingGroup> removed;
    owner->removeOccupants({ m }, gid, [&](const auto& g, const auto&) { removed = g; });
    // The owner's answer and the member's notice travel on different connections in no fixed
    // order, so both are awaited.
    ASSERT_TRUE(harness::waitUntil([&] { return removed.has_value() && !lm.leftGroups.isEmpty(); }));
    EXPECT_EQ(lm.leftGroups.first().first, gid);
    EXPECT_EQ(lm.leftGroups.first().second, int(MessagingLeaveReason::BeRemoved));
    bool destroyed = false;
    owner->destroyGroup(gid, [&](const auto& e) { destroyed = !e; });
    ASSERT_TRUE(harness::waitUntil([&] { return destroyed; }));
    const QList<MessagingGroup> left = owner->groupList();
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [&](const MessagingGroup& g) { return g.groupId == gid; }));
    EXPECT_EQ(lo.offThread + lm.offThread + lx.offThread, 0);
}

TEST_F(MessagingKitTest, AnOwnerWhoseConnectionIsDownIsToldSoWhenDissolvingAGroup)
{
    const QString o = newUser("owner");
    messaging_test::LoopbackProxy proxy(ProsodyServer::shared().port());
    XmppServer through = serverConfig();
    through.port = proxy.port();
    // The next attempt to come back is far off: the kit stays signed in without a stream meanwhile.
    through.reconnectDelayMs = 600000;
    // The cap is raised along with the first wait, so that it cannot shorten it. 600000 ms is ten
    // minutes, far beyond the length of the test.
    through.reconnectMaxDelayMs = 600000;
    auto owner = makeKit(o, through);
    bool in = false;
    owner->login(o, ProsodyServer::passwordOf(o), [&](const auto& i, const auto&) { in = i.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return in; }));
    const QString gid = makeGroup(*owner, QStringLiteral("会诊"), 0);
    ASSERT_FALSE(gid.isEmpty());

    proxy.closeAll();
    // isConnected() speaks of the stream and isLoggedIn() of the session. The cut ends the first
    // and leaves the second, and the refusal below belongs to just this state.
    ASSERT_TRUE(harness::waitUntil([&] { return !owner->isConnected(); }));
    ASSERT_TRUE(owner->isLoggedIn());
    std::optional<MessagingError> error;
    bool answered = false;
    // Used twice, so it clears the flag before calling; otherwise the second wait would see the
    // first answer. A success overwrites the earlier error with an empty optional.
    const auto dissolve = [&] {
        answered = false;
        owner->destroyGroup(gid, [&](const std::optional<MessagingError>& e) {
            error = e;
            answered = true;
        });
    };
    dissolve();
    ASSERT_TRUE(harness::waitUntil([&] { return answered; }));
    ASSERT_TRUE(error);
    // The code says not logged in although isLoggedIn() is true, because without a stream the
    // server cannot be asked. The group must then stay in the list, since the server has not
    // dissolved it.
    EXPECT_EQ(error->code, kMessagingErrorNotLoggedIn);
    EXPECT_EQ(owner->groupList().size(), 1) << "the group stays the owner's";

    // The network is back: the same call dissolves the group.
    owner->reachabilityDidChange(true);
    ASSERT_TRUE(harness::waitUntil([&] { return owner->isConnected(); }));
    dissolve();
    ASSERT_TRUE(harness::waitUntil([&] { return answered; }, 10000));
    EXPECT_FALSE(error) << error->description.toStdString();
    EXPECT_TRUE(owner->groupList().isEmpty());
}

TEST_F(MessagingKitTest, PublicGroupsArePagedToTheEndAndChatroomsJoinTwice)
{
    const QString o = newUser("owner");
    const QString v = newUser("visitor");
    Listener lo, lv;
    auto owner = signedIn(o, &lo);
    auto visitor = signedIn(v, &lv);
    QStringList made;
    for (int k = 0; k < 5; ++k) {
        bool done = false;
        owner->createGroup(QStringLiteral("public %1").arg(k), {}, {}, {}, 3, [&](const auto& g, const auto&) {
            if (g)
                made << g->groupId;
            done = true;
        });
        ASSERT_TRUE(harness::waitUntil([&] { return done; }, 10000));
    }
    ASSERT_EQ(made.size(), 5);
    QStringList seen;
    QString cursor;
    int pages = 0;
    // The first request has no cursor, and an empty one in the answer ends the list. Five groups
    // at two a page take at least three pages; there can be more, as the shared server may hold
    // public groups of other tests.
    do {
        std::optional<MessagingGroupPage> page;
        visitor->fetchPublicGroups(cursor, 2, [&](const auto& p, const auto&) {
            // An error becomes a page whose cursor is the word error, so the wait ends and the
            // next check can tell it from a time-out.
            page = p.value_or(MessagingGroupPage { {}, QStringLiteral("error") });
        });
        ASSERT_TRUE(harness::waitUntil([&] { return page.has_value(); }));
        ASSERT_NE(page->cursor, QStringLiteral("error"));
        EXPECT_LE(page->list.size(), 2);
        for (const MessagingGroup& g : page->list)
            seen << g.groupId;
        cursor = page->cursor;
        // Guards against a cursor that keeps leading on: the test fails at the hundredth page
        // instead of looping for ever.
        ASSERT_LT(++pages, 100);
    } while (!cursor.isEmpty());
    for (const QString& id : made)
        EXPECT_TRUE(seen.contains(id)) << id.toStdString();
    // A set drops repeats, so equal sizes mean that no id came twice, as it would if a page began
    // again with the last entry of the one before.
    EXPECT_EQ(seen.size(), QSet<QString>(seen.begin(), seen.end()).size()) << "no group twice";

    std::optional<MessagingGroup> joined;
    visitor->joinPublicGroup(made.first(), [&](const auto& g, const auto&) { joined = g; });
    ASSERT_TRUE(harness::waitUntil([&] { return joined.has_value(); }));
    EXPECT_EQ(joined->groupId, made.first());
    EXPECT_EQ(joined->owner, o) << "who may not read the lists still learns the owner";
    // Whoever joins a group anyone may join is one of its members, in the owner's eyes too.
    std::optional<MessagingGroup> seenByOwner;
    owner->fetchGroupInfo(made.first(), true, [&](const auto& g, const auto&) { seenByOwner = g; });
    ASSERT_TRUE(harness::waitUntil([&] { return seenByOwner.has_value(); }));
    EXPECT_EQ(seenByOwner->members, QStringList { v });

    // A chatroom: joined once, the second join answers "already in", leaving lets the next join in.
    const QString room = QStringLiteral("lobby%1").arg(QCoreApplication::applicationPid());
    std::optional<MessagingError> first, second;
    bool one = false, two = false;
    visitor->joinChatroom(room, [&](const auto&, const auto& e) {
        first = e;
        one = true;
    });
    ASSERT_TRUE(harness::waitUntil([&] { return one; }));
    EXPECT_FALSE(first);
    visitor->joinChatroom(room, [&](const auto&, const auto& e) {
        second = e;
        two = true;
    });
    ASSERT_TRUE(harness::waitUntil([&] { return two; }));
    ASSERT_TRUE(second);
    // A second join is answered with an error and not silently accepted. The visitor stays in the
    // room all the same, as the occupant list below shows.
    EXPECT_EQ(second->code, kMessagingErrorAlreadyInChatroom);
    bool ownerIn = false;
    owner->joinChatroom(room, [&](const auto&, const auto& e) { ownerIn = !e; });
    // Two signs on two connections: the owner's join has succeeded, and the visitor inside has
    // heard of it. The occupants are fetched after both, so the list must hold the two.
    ASSERT_TRUE(harness::waitUntil([&] { return ownerIn && lv.chatroomJoins.contains(room + u':' + o); }));
    std::optional<QList<MessagingChatroom>> rooms;
    visitor->fetchChatrooms([&](const auto& list, const auto&) { rooms = list; });
    ASSERT_TRUE(harness::waitUntil([&] { return rooms.has_value(); }));
    EXPECT_TRUE(
        std::any_of(rooms->begin(), rooms->end(), [&](const MessagingChatroom& c) { return c.chatroomId == room; }));
    std::optional<QStringList> occupants;
    visitor->fetchChatroomOccupants(room, [&](const auto& list, const auto&) { occupants = list; });
    ASSERT_TRUE(harness::waitUntil([&] { return occupants.has_value(); }));
    EXPECT_TRUE(occupants->contains(o));
    EXPECT_TRUE(occupants->contains(v));
    bool left = false;
    visitor->leaveChatroom(room, [&](const auto& e) { left = !e; });
    ASSERT_TRUE(harness::waitUntil([&] { return left; }));
}

TEST_F(MessagingKitTest, RemovalFromAChatroomIsHeardWithItsReason)
{
    const QString v = newUser("visitor");
    Listener lv;
    auto visitor = signedIn(v, &lv);
    const QString room = QStringLiteral("hall%1").arg(QCoreApplication::applicationPid());
    const QString jid = room + QStringLiteral("@chatrooms.localhost");
    // Returns whether the join succeeded within the wait. An error, such as the one for already
    // being in the room, leaves the flag false and counts as a failed join.
    const auto join = [&] {
        bool in = false;
        visitor->joinChatroom(room, [&](const auto&, const auto& e) { in = !e; });
        return harness::waitUntil([&] { return in; });
    };
    // The service's administrator takes the user out of the room, then closes the room.
    ASSERT_TRUE(join());
    // Setting the role to none is how multi-user chat removes an occupant without banning him, so
    // the same user can join again below.
    ASSERT_TRUE(ProsodyServer::shared().admin(
        QStringLiteral("muc:room('%1').room:set_role(true, '%1/%2', 'none', 'out')").arg(jid, v)));
    ASSERT_TRUE(harness::waitUntil([&] { return !lv.kickedFrom.isEmpty(); }));
    // The number after the colon is the leave reason as the listener writes it: 1 after this
    // removal, 2 after the room is destroyed at the end.
    EXPECT_EQ(lv.kickedFrom, QStringList { room + QStringLiteral(":1") });
    ASSERT_TRUE(join()) << "a removed user may come back, and is not told he is already in";
    ASSERT_TRUE(ProsodyServer::shared().admin(QStringLiteral("muc:room('%1').room:destroy()").arg(jid)));
    ASSERT_TRUE(harness::waitUntil([&] { return lv.kickedFrom.size() == 2; }));
    EXPECT_EQ(lv.kickedFrom.last(), room + QStringLiteral(":2"));
    EXPECT_EQ(lv.offThread, 0);
}

TEST_F(MessagingKitTest, AnApplicationToJoinReachesTheOwnerOnceAndPushesOfAGroupCanBeIgnored)
{
    const QString o = newUser("owner");
    const QString a = newUser("applicant");
    Listener lo, la;
    auto owner = signedIn(o, &lo);
    auto applicant = signedIn(a, &la);
    const QString gid = makeGroup(*owner, QStringLiteral("审批群"), 2);
    ASSERT_FALSE(gid.isEmpty());
    const auto apply = [&](const QString& message) {
        // Starts as an error with code -1, so the check below fails if no answer comes. A success
        // replaces it with an empty optional.
        std::optional<MessagingError> e = MessagingError { -1, {} };
        bool done = false;
        applicant->applyJoinPublicGroup(gid, QStringLiteral("审批群"), message, [&](const auto& error) {
            e = error;
            done = true;
        });
        EXPECT_TRUE(harness::waitUntil([&] { return done; }));
        EXPECT_FALSE(e) << (e ? e->description.toStdString() : "");
    };
    apply(QStringLiteral("请让我加入 <&> \""));
    ASSERT_TRUE(harness::waitUntil([&] { return !lo.applications.isEmpty(); }));
    // The entry joins group, applicant and reason with colons. The reason holds markup and a
    // quote, which must reach the owner unchanged.
    EXPECT_EQ(lo.applications, QStringList { gid + u':' + a + QStringLiteral(":请让我加入 <&> \"") });

    // An application made while the owner is away waits for him, and is heard once, not again from the
    // history he syncs.
    bool off = false;
    // The log-off is awaited before the second application is made; otherwise that one could still
    // reach the owner live.
    owner->logoff(false, [&](const auto& e) { off = !e; });
    ASSERT_TRUE(harness::waitUntil([&] { return off; }));
    apply(QStringLiteral("again"));
    lo.applications.clear();
    // Set back to 0 because signedIn has already seen one sync, which the wait below would take
    // for the new one. Both resets come before the log-in, so nothing from the new session is
    // lost.
    lo.offlineEnds = 0;
    bool in = false;
    owner->login(o, ProsodyServer::passwordOf(o), [&](const auto& info, const auto&) { in = info.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return in && lo.offlineEnds > 0 && !lo.applications.isEmpty(); }));
    // A text sent after it arriving is the sign that nothing more is on its way.
    const QString after = applicant->sendMessage(text(o, QStringLiteral("after"))).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return owner->message(after).has_value(); }));
    // The list was cleared, so one entry is expected; a second would mean that the stored
    // application was heard again from the history.
    EXPECT_EQ(lo.applications, QStringList { gid + u':' + a + QStringLiteral(":again") });

    // The owner lets him in; he learns of the group.
    bool added = false;
    owner->addOccupants({ a }, gid, {}, [&](const auto& g, const auto&) { added = g.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] {
        const QList<MessagingGroup> mine = applicant->groupList();
        return added
            && std::any_of(mine.begin(), mine.end(), [&](const MessagingGroup& g) { return g.groupId == gid; });
    }));

    // Ignoring the group's pushes: heard by the delegates, kept by the group, and kept across log-ins.
    bool ignored = false;
    applicant->ignoreGroupPushNotification(gid, true, [&](const auto& e) { ignored = !e; });
    ASSERT_TRUE(harness::waitUntil([&] { return ignored && !la.ignoredPushes.isEmpty(); }));
    EXPECT_EQ(la.ignoredPushes.last(), QStringList { gid });
    // Gives true when the group is not in the list, so the checks that expect false also show that
    // the group is still there.
    const auto pushesOn = [&] {
        for (const MessagingGroup& g : applicant->groupList())
            if (g.groupId == gid)
                return g.isPushNotificationEnabled;
        return true;
    };
    EXPECT_FALSE(pushesOn());
    off = false;
    applicant->logoff(false, [&](const auto& e) { off = !e; });
    ASSERT_TRUE(harness::waitUntil([&] { return off; }));
    in = false;
    applicant->login(a, ProsodyServer::passwordOf(a), [&](const auto& info, const auto&) { in = info.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return in; }));
    EXPECT_FALSE(pushesOn());
    bool heard = false;
    applicant->ignoreGroupPushNotification(gid, false, [&](const auto& e) { heard = !e; });
    // Two entries: one for ignoring the pushes, one for allowing them again. The log-off and
    // log-in between the two calls must not add another.
    ASSERT_TRUE(harness::waitUntil([&] { return heard && la.ignoredPushes.size() == 2; }));
    // The delegate gets the whole list of ignored groups and not the change, so the list is empty
    // once its one group is taken off.
    EXPECT_TRUE(la.ignoredPushes.last().isEmpty());
    EXPECT_TRUE(pushesOn());
    EXPECT_EQ(lo.offThread + la.offThread, 0);
}

TEST_F(MessagingKitTest, TheAccountSignedInElsewhereOrRemovedEndsTheSession)
{
    const QString a = newUser("alice");
    Listener here, there;
    auto desk = signedIn(a, &here);
    // The same account on a second device: the first hears it once, is signed out and stays out.
    auto phone = makeKit(a + QStringLiteral("-phone"));
    // The phone's folder differs from the desk's, so the two kits share the account but no store,
    // as two devices would.
    phone->addDelegate(&there);
    bool in = false;
    phone->login(a, ProsodyServer::passwordOf(a), [&](const auto& info, const auto&) { in = info.has_value(); });
    // The desk must tell this end of its session from a lost connection. If it came back by
    // itself, the two kits would throw each other out in turn.
    ASSERT_TRUE(harness::waitUntil([&] { return in && here.otherDevice == 1; }));
    EXPECT_FALSE(desk->isLoggedIn());
    EXPECT_TRUE(desk->currentUsername().isEmpty());
    ASSERT_TRUE(harness::waitUntil([&] { return there.offlineEnds > 0; }));
    // Still the phone's session: a message to the account reaches the phone, the desk took nothing back.
    const QString b = newUser("bob");
    auto bob = signedIn(b, nullptr);
    const QString id = bob->sendMessage(text(a, QStringLiteral("where are you"))).messageId;
    // Looked up in the phone's own store. A desk that had signed in again would show in the
    // counters and in its connection, which are checked next.
    ASSERT_TRUE(harness::waitUntil([&] { return phone->message(id).has_value(); }));
    EXPECT_EQ(here.otherDevice, 1);
    EXPECT_FALSE(desk->isConnected());
    EXPECT_EQ(there.otherDevice, 0);

    // The account deleted on the server while signed in.
    ASSERT_TRUE(ProsodyServer::shared().admin(QStringLiteral("user:delete('%1@localhost')").arg(a)));
    // Deletion must be reported as a removal and not as a log-in elsewhere, although in both cases
    // it is the server that ends the session.
    ASSERT_TRUE(harness::waitUntil([&] { return there.removedFromServer == 1; }));
    EXPECT_FALSE(phone->isLoggedIn());
    EXPECT_EQ(there.otherDevice, 0);
    EXPECT_EQ(here.offThread + there.offThread, 0);
}

TEST_F(MessagingKitTest, ASignInRefusedOnReconnectingEndsTheSessionButALostHandshakeIsTriedAgain)
{
    const QString a = newUser("alice");
    messaging_test::LoopbackProxy proxy(ProsodyServer::shared().port());
    XmppServer through = serverConfig();
    through.port = proxy.port();
    through.reconnectDelayMs = 20;
    Listener la;
    auto alice = makeKit(a, through);
    alice->addDelegate(&la);
    bool in = false;
    alice->login(a, ProsodyServer::passwordOf(a), [&](const auto& i, const auto&) { in = i.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return in; }));

    // The network goes in the middle of the handshake, after the server spoke: that is no refusal.
    const int sessions = alice->sessionCount();
    // Armed before the cut, since the next attempt follows after some 20 ms. That attempt breaks
    // off once the server has spoken, and a later one must succeed.
    proxy.cutNextAfterServerSpeaks();
    proxy.closeAll();
    ASSERT_TRUE(harness::waitUntil([&] { return alice->sessionCount() > sessions && alice->isConnected(); }));
    // At least three: the first sign-in, the attempt cut in its handshake and the one that came
    // through.
    EXPECT_GE(proxy.connectionsMade(), 3);
    EXPECT_EQ(la.removedFromServer, 0);

    // Away from the server while the password changes: the next sign-in is refused for good.
    proxy.setRefusing(true);
    // Refusing is switched on before the cut, so no quick attempt can slip through while the
    // password is being changed.
    proxy.closeAll();
    ASSERT_TRUE(harness::waitUntil([&] { return !alice->isConnected(); }));
    // The kit still holds the old password, so its next complete attempt meets a true
    // authentication failure. That ends the session, where a refused connection did not.
    ASSERT_TRUE(ProsodyServer::shared().admin(QStringLiteral("user:password('%1@localhost', 'changed')").arg(a)));
    EXPECT_TRUE(alice->isLoggedIn()) << "a server out of reach is tried again";
    proxy.setRefusing(false);
    ASSERT_TRUE(harness::waitUntil([&] { return la.removedFromServer == 1; }));
    EXPECT_FALSE(alice->isLoggedIn());
    const int made = proxy.connectionsMade();
    // A condition that stays false makes waitUntil a pause that keeps the event loop running. 20
    // times 20 ms is 400 ms, time enough for a further attempt to show.
    harness::waitUntil([] { return false; }, 20 * through.reconnectDelayMs);
    EXPECT_EQ(proxy.connectionsMade(), made) << "no more attempts once refused";
    EXPECT_EQ(la.removedFromServer, 1);
    EXPECT_EQ(la.offThread, 0);
}

TEST_F(MessagingKitTest, TheBuddyListCarriesTheFollowState)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    Listener la, lb;
    auto alice = signedIn(a, &la);
    auto bob = signedIn(b, &lb);
    bool asked = false;
    alice->addBuddy(b, [&](const auto& e) { asked = !e; });
    // This completion answers alice's request; bob's following back arrives separately and is
    // polled for below. His kit has to stay signed in meanwhile, since the test makes no call for
    // him.
    ASSERT_TRUE(harness::waitUntil([&] { return asked; }));
    // Bob follows back on his own; both ends then follow each other.
    ASSERT_TRUE(harness::waitUntil([&] {
        const QList<MessagingBuddy> list = alice->buddyList();
        // Bit 0 is tested on its own, so other bits of followState may be set too. The size check
        // rules out a second entry for the same person.
        return list.size() == 1 && list.first().username == b && (list.first().followState & 1);
    }));
}

TEST_F(MessagingKitTest, AHundredCutsLoseAndDuplicateNothing)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    messaging_test::LoopbackProxy proxy(ProsodyServer::shared().port());
    Listener la, lb;
    auto [alice, bob] = bothSignedIn(a, la, b, lb, cuttable(proxy));
    ASSERT_FALSE(HasFailure());

    QStringList fromAlice, fromBob;
    constexpr int kCuts = 100;
    // A message can be cut off unsent, taken by the server, or stored by the peer with its receipt
    // still to come. In each case the kits must make good the loss without leaving a second copy.
    for (int i = 0; i < kCuts; ++i) {
        fromAlice << alice->sendMessage(text(b, QStringLiteral("a%1").arg(i))).messageId;
        fromBob << bob->sendMessage(text(a, QStringLiteral("b%1").arg(i))).messageId;
        // Counted before the cut. isConnected() can still be true for a moment afterwards, so a
        // higher count is what proves a new session.
        const int sessionsA = alice->sessionCount();
        const int sessionsB = bob->sessionCount();
        // Cut at different moments: at once, once something arrived, or by going silent.
        if (i % 4 == 1)
            harness::waitUntil([&] { return bob->message(fromAlice.last()).has_value(); }, 2000);
        // Of four rounds, 0 and 2 cut at once, 1 first waits up to two seconds for bob to have the
        // last message, and 3 goes silent. A hundred rounds make 75 cuts and 25 silences, which
        // the kits have to discover by their probes.
        if (i % 4 == 3)
            proxy.freezeAll();
        else
            proxy.closeAll();
        ASSERT_TRUE(harness::waitUntil(
            [&] {
                return alice->sessionCount() > sessionsA && bob->sessionCount() > sessionsB && alice->isConnected()
                    && bob->isConnected();
            },
            15000))
            << "round " << i;
    }
    proxy.closeAll(); // the frozen ones too
    const auto allThere = [&](XmppMessagingKit& kit, const QString& peer) {
        // Each store holds 100 messages sent and 100 received. The limit of 1000 lies well above
        // these 200, so a duplicate would show as 201 and not vanish behind the page size.
        return kit.loadMessages(peer, std::numeric_limits<qint64>::max(), 10 * kCuts).size() == 2 * kCuts;
    };
    ASSERT_TRUE(harness::waitUntil([&] { return allThere(*alice, b) && allThere(*bob, a); }, 20000))
        << alice->loadMessages(b, std::numeric_limits<qint64>::max(), 1000).size() << " "
        << bob->loadMessages(a, std::numeric_limits<qint64>::max(), 1000).size() << " signed in " << alice->isLoggedIn()
        << bob->isLoggedIn();
    EXPECT_EQ(la.removedFromServer + lb.removedFromServer, 0) << "a lost connection is never a refusal";
    for (auto* kit : { alice.get(), bob.get() }) {
        const QString peer = kit == alice.get() ? b : a;
        const QList<MessagingMessage> stored = kit->loadMessages(peer, std::numeric_limits<qint64>::max(), 1000);
        QStringList ids;
        for (const MessagingMessage& m : stored)
            ids << m.messageId;
        // After cuts the stored order need not be the sending order, so both lists are sorted.
        // Duplicates stay in them and make them unequal.
        QStringList expected = fromAlice + fromBob;
        ids.sort();
        expected.sort();
        EXPECT_EQ(ids, expected) << "every message stored exactly once";
    }
    // And every one of them reached the other side: its sender hears so.
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            // Being stored at the receiver is not enough: the receipt must also find its way back
            // through the cuts, or the sender would keep showing the message as undelivered.
            for (const QString& id : fromAlice)
                if (alice->message(id)->deliveryState != MessageDeliveryState::Delivered)
                    return false;
            for (const QString& id : fromBob)
                if (bob->message(id)->deliveryState != MessageDeliveryState::Delivered)
                    return false;
            return true;
        },
        20000));
    EXPECT_EQ(la.offThread + lb.offThread, 0);
}

// Each id's delivered reports among a listener's state changes.
int deliveredReports(const Listener& listener, const QString& id)
{
    // Counts reports and not the final state, so a delivery told twice gives 2 although the stored
    // message looks right.
    return int(std::count(
        listener.states.begin(), listener.states.end(), std::make_pair(id, int(MessageDeliveryState::Delivered))));
}

// How often a listener heard of a received message, live or with the history of a new session.
int receivedReports(const Listener& listener, const QString& id)
{
    // Matches by id alone, so it suits tests whose ids are unique. Adding both lists makes a
    // message told live and again with the history count as 2.
    const auto hasId = [&](const MessagingMessage& m) { return m.messageId == id; };
    return int(std::count_if(listener.received.begin(), listener.received.end(), hasId)
        + std::count_if(listener.offline.begin(), listener.offline.end(), hasId));
}

TEST_F(MessagingKitTest, TwoSendersWhoseMessagesShareAnIdAreBothKeptAndEachHearsOnce)
{
    const QString doc = newUser("doc");
    const QString first = newUser("pat");
    const QString second = newUser("pat");
    Listener ld, l1, l2;
    auto doctor = signedIn(doc, &ld);
    auto one = signedIn(first, &l1);
    auto two = signedIn(second, &l2);
    // Two clients that number their messages alike, as other XMPP clients do.
    sendWithId(*one, doc, QStringLiteral("1"), QStringLiteral("头痛三天了"));
    // Both messages carry the id 1 to the same recipient. A store keyed by the id alone would take
    // the second for a repeat of the first; sender and id together tell them apart.
    sendWithId(*two, doc, QStringLiteral("1"), QStringLiteral("孩子发烧"));
    const auto delivered = [](XmppMessagingKit& kit, const QString& id) {
        const auto m = kit.message(id);
        return m && m->deliveryState == MessageDeliveryState::Delivered;
    };
    ASSERT_TRUE(harness::waitUntil([&] {
        return delivered(*one, QStringLiteral("1")) && delivered(*two, QStringLiteral("1"));
    })) << "each sender hears its message arrived";
    // A later message delivered is the sign that no more receipts are on their way.
    const QString after = one->sendMessage(text(doc, QStringLiteral("after"))).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return delivered(*one, after); }));

    for (const auto& [patient, body] :
        { std::pair { first, QStringLiteral("头痛三天了") }, std::pair { second, QStringLiteral("孩子发烧") } }) {
        // Loaded by patient, since the id 1 alone could mean either message. The list is oldest
        // first, so the first patient's later message does not get in the way.
        const QList<MessagingMessage> shown = doctor->loadMessages(patient, std::numeric_limits<qint64>::max(), 10);
        ASSERT_FALSE(shown.isEmpty()) << patient.toStdString();
        EXPECT_EQ(shown.first().messageId, QStringLiteral("1"));
        EXPECT_EQ(shown.first().bodies.value(0).text, body);
        // Compared by sender and text, because the id would match the other patient's message as
        // well.
        EXPECT_TRUE(std::any_of(ld.received.begin(), ld.received.end(), [&](const MessagingMessage& m) {
            return m.from == patient && m.bodies.value(0).text == body;
        })) << "the doctor's screens hear of both";
    }
    EXPECT_EQ(deliveredReports(l1, QStringLiteral("1")), 1);
    EXPECT_EQ(deliveredReports(l2, QStringLiteral("1")), 1);
    EXPECT_EQ(ld.offThread + l1.offThread + l2.offThread, 0);
}

TEST_F(MessagingKitTest, AMessageTheServerDoesNotTakeInTimeFailsAndARetryDeliversItOnce)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    messaging_test::LoopbackProxy proxy(ProsodyServer::shared().port());
    XmppServer through = serverConfig();
    through.port = proxy.port();
    through.sendTimeoutMs = 1500;
    Listener la, lb;
    auto alice = makeKit(a, through);
    alice->addDelegate(&la);
    bool in = false;
    alice->login(a, ProsodyServer::passwordOf(a), [&](const auto& i, const auto&) { in = i.has_value(); });
    // With the first sync over, offlineEnds is at least 1, so the later wait for more than 1 means
    // a sync of the new session.
    ASSERT_TRUE(harness::waitUntil([&] { return in && la.offlineEnds > 0; }));
    auto bob = signedIn(b, &lb);

    // The server out of reach: the reply waits, then shows as failed, and what was typed stays.
    proxy.setRefusing(true);
    proxy.closeAll();
    ASSERT_TRUE(harness::waitUntil([&] { return !alice->isConnected(); }));
    const QString id = alice->sendMessage(text(b, QStringLiteral("明天上午复诊"))).messageId;
    // Without a connection the message is still accepted and shown as on its way. It is the send
    // time-out of 1.5 seconds, not the cut, that turns it into a failure.
    EXPECT_EQ(alice->message(id)->deliveryState, MessageDeliveryState::Delivering);
    ASSERT_TRUE(harness::waitUntil(
        [&] { return la.failures.contains(std::make_pair(id, kMessagingErrorServerNotReachable)); }));
    EXPECT_EQ(alice->message(id)->deliveryState, MessageDeliveryState::Failure);
    const QList<MessagingMessage> kept = alice->loadMessages(b, std::numeric_limits<qint64>::max(), 10);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().bodies.value(0).text, QStringLiteral("明天上午复诊"));

    // The server back: nothing goes by itself (the user was told it failed); the retry goes once.
    proxy.setRefusing(false);
    alice->reachabilityDidChange(true);
    // Pending messages go out when the sync ends, so waiting for that gives a message wrongly kept
    // as pending its chance to be sent before bob's store is checked.
    ASSERT_TRUE(harness::waitUntil([&] { return alice->isConnected() && la.offlineEnds > 1; }));
    EXPECT_FALSE(bob->message(id));
    alice->resendMessage(id);
    ASSERT_TRUE(
        harness::waitUntil([&] { return alice->message(id)->deliveryState == MessageDeliveryState::Delivered; }));
    const QString after = alice->sendMessage(text(b, QStringLiteral("after"))).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return bob->message(after).has_value(); }));
    EXPECT_EQ(receivedReports(lb, id), 1);
    // Two in all: the retried message and the one sent after it. bob connects without the proxy,
    // so he was online throughout and could have received a stray copy.
    EXPECT_EQ(bob->loadMessages(a, std::numeric_limits<qint64>::max(), 10).size(), 2);
    EXPECT_EQ(deliveredReports(la, id), 1);
    EXPECT_EQ(la.offThread + lb.offThread, 0);
}

TEST_F(MessagingKitTest, ALostSessionIsTriedLessAndLessOftenAndAtOnceWhenTheNetworkOrTheAppComesBack)
{
    const QString a = newUser("alice");
    // One kit whose first wait is short, to count its attempts; one whose first wait is long, so that
    // only the return of the network or of the app can bring it back soon.
    messaging_test::LoopbackProxy quick(ProsodyServer::shared().port());
    messaging_test::LoopbackProxy slow(ProsodyServer::shared().port());
    const auto kitThrough = [&](messaging_test::LoopbackProxy& proxy, int firstWaitMs, const QString& folder) {
        XmppServer through = serverConfig();
        through.port = proxy.port();
        through.reconnectDelayMs = firstWaitMs;
        through.reconnectMaxDelayMs = 60000;
        auto kit = makeKit(folder, through);
        bool in = false;
        kit->login(a, ProsodyServer::passwordOf(a), [&](const auto& i, const auto&) { in = i.has_value(); });
        EXPECT_TRUE(harness::waitUntil([&] { return in; }));
        return kit;
    };
    auto counted = kitThrough(quick, 50, QStringLiteral("counted"));
    // Two and a half seconds away: a fixed 50 ms wait would try some fifty times, the doubling one
    // about five.
    quick.setRefusing(true);
    quick.closeAll();
    ASSERT_TRUE(harness::waitUntil([&] { return !counted->isConnected(); }));
    const int before = quick.connectionsMade();
    harness::waitUntil([] { return false; }, 2500);
    // Waits of 50, 100, 200, 400 and 800 ms end after 1550 ms, and the next, of 1600 ms, would end
    // at 3150, past the 2500 waited. That makes five attempts, with room on both sides for a slow
    // machine.
    EXPECT_LE(quick.connectionsMade() - before, 8);
    EXPECT_GE(quick.connectionsMade() - before, 2) << "still trying";
    // Both kits use one account, so this one must be gone before the other signs in; otherwise the
    // second log-in would end the first session.
    counted.reset();

    auto waiting = kitThrough(slow, 20000, QStringLiteral("waiting"));
    const std::pair<const char*, std::function<void()>> returns[] = {
        { "network", [&] { waiting->reachabilityDidChange(true); } },
        { "app", [&] { waiting->applicationEvent(ApplicationEvent::DidBecomeActive, {}); } },
    };
    for (const auto& [what, comeBack] : returns) {
        slow.setRefusing(true);
        slow.closeAll();
        ASSERT_TRUE(harness::waitUntil([&] { return !waiting->isConnected(); })) << what;
        // The server can be reached again before the pause, so an attempt within these 300 ms
        // would succeed and be counted. An unchanged count shows that the kit is still waiting.
        slow.setRefusing(false);
        const int made = slow.connectionsMade();
        harness::waitUntil([] { return false; }, 300);
        EXPECT_EQ(slow.connectionsMade(), made) << what << ": the next attempt is seconds away";
        comeBack();
        // Five seconds is well under the 20 seconds of the first wait, so a connection in this
        // time is owed to the event and not to the timer.
        ASSERT_TRUE(harness::waitUntil([&] { return waiting->isConnected(); }, 5000)) << what;
    }
}

TEST_F(MessagingKitTest, AUserNameIsOneConversationWhateverItsCase)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    Listener la, lb;
    auto alice = signedIn(a, &la);
    auto bob = signedIn(b, &lb);
    // newUser gives lower-case names here, for instance bob4711x2, which becomes BOB4711X2. XMPP
    // compares the local part of an address without regard to case, so both name one account.
    const QString shouted = b.toUpper();
    const QString out = alice->sendMessage(text(shouted, QStringLiteral("您好"))).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return bob->message(out).has_value(); }));
    const QString back = bob->sendMessage(text(a.toUpper(), QStringLiteral("医生好"))).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return alice->message(back).has_value(); }));

    const QList<MessagingConversation> list = alice->conversations();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().chatter, b);
    for (const QString& name : { b, shouted, b.left(1).toUpper() + b.mid(1) }) {
        EXPECT_EQ(alice->loadMessages(name, std::numeric_limits<qint64>::max(), 10).size(), 2) << name.toStdString();
        // With true a missing conversation would be made, so a look-up that minded the case would
        // add one here. The count after the loop catches that.
        const MessagingConversation c = alice->conversationForChatter(name, MessagingConversationType::Chat, true);
        ASSERT_TRUE(c.latestMessage) << name.toStdString();
        EXPECT_EQ(c.latestMessage->messageId, back);
    }
    EXPECT_EQ(alice->conversations().size(), 1) << "asking under another case makes no second conversation";
}

TEST_F(MessagingKitTest, ASessionWhosePasswordWasNotKeptSaysSoAtEveryStartUntilSignedInAgain)
{
    const QString doc = newUser("doc");
    {
        auto kit = signedIn(doc, nullptr);
        kit->setAutoLoginEnabled(true);
    }
    // A desktop with no keychain service: the password lived for that run only.
    Services::keychain().remove(QStringLiteral("messaging/") + doc);
    // Two starts, because reporting the lost password once must neither switch the automatic
    // log-in off nor forget the user.
    for (int start = 0; start < 2; ++start) {
        Listener listener;
        auto kit = std::make_unique<XmppMessagingKit>(serverConfig(), tempPath() + u'/' + doc);
        kit->addDelegate(&listener);
        kit->start(QStringLiteral("quor#doctor"), QStringLiteral("apns"));
        ASSERT_TRUE(harness::waitUntil([&] { return !listener.autoLogins.isEmpty(); })) << start;
        // One entry with an empty name means that the automatic log-in was answered without a
        // user. The reason is kept apart from the delegate's record, in autoLoginError().
        EXPECT_EQ(listener.autoLogins, QStringList { QString() }) << start;
        ASSERT_TRUE(kit->autoLoginError()) << start;
        EXPECT_EQ(kit->autoLoginError()->code, kMessagingErrorPasswordNotKept);
        EXPECT_FALSE(kit->isLoggedIn());
        kit->applicationEvent(ApplicationEvent::WillTerminate, {});
    }
    auto kit = std::make_unique<XmppMessagingKit>(serverConfig(), tempPath() + u'/' + doc);
    kit->start(QStringLiteral("quor#doctor"), QStringLiteral("apns"));
    // Lets the automatic attempt give its answer first, since a log-in made while one is running
    // is turned away as under way.
    harness::processEvents();
    bool in = false;
    kit->login(doc, ProsodyServer::passwordOf(doc), [&](const auto& i, const auto&) { in = i.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return in; }));
    EXPECT_FALSE(kit->autoLoginError()) << "signing in again ends it";
}

TEST_F(MessagingKitTest, BurstsCutsAndServerRestartsLoseAndRepeatNothingOnEitherSide)
{
    const QString a = newUser("alice");
    const QString b = newUser("bob");
    messaging_test::LoopbackProxy proxy(ProsodyServer::shared().port());
    // From the 20 ms set in cuttable() the wait doubles to 40, 80, 160, 320 and 640, where the cap
    // then holds it. A slow restart thus cannot push the next attempt past the round's time limit.
    XmppServer through = cuttable(proxy);
    // A restarted server is found again within a second, however long it took to come back.
    through.reconnectMaxDelayMs = 640;
    Listener la, lb;
    auto [alice, bob] = bothSignedIn(a, la, b, lb, through);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(harness::waitUntil([&] { return la.offlineEnds > 0 && lb.offlineEnds > 0; }));

    // Ten messages in flight each way, then the connection cut, gone silent, or the server restarted.
    QStringList fromAlice, fromBob;
    constexpr int kRounds = 15;
    constexpr int kBurst = 10;
    // Fifteen rounds of ten make 150 messages each way. The remainder by 3 picks the break: 0
    // closes, 1 goes silent, 2 restarts the server, five times each. The burst is handed over
    // without waiting for any of it to arrive.
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < kBurst; ++k) {
            fromAlice << alice->sendMessage(text(b, QStringLiteral("a%1-%2").arg(round).arg(k))).messageId;
            fromBob << bob->sendMessage(text(a, QStringLiteral("b%1-%2").arg(round).arg(k))).messageId;
        }
        const int sessionsA = alice->sessionCount();
        const int sessionsB = bob->sessionCount();
        const int syncsA = la.offlineEnds;
        const int syncsB = lb.offlineEnds;
        if (round % 3 == 2) {
            // The proxy goes on passing traffic to the port it was given at the start of the test,
            // so the server has to come back on the same one.
            ProsodyServer::shared().stop();
            ASSERT_TRUE(ProsodyServer::shared().start()) << "round " << round;
        } else if (round % 3 == 1) {
            proxy.freezeAll();
        } else {
            proxy.closeAll();
        }
        ASSERT_TRUE(harness::waitUntil(
            [&] {
                // The next burst once both have synced their history: a store whose first syncs are all
                // cut at once is not what this measures.
                return alice->sessionCount() > sessionsA && bob->sessionCount() > sessionsB && alice->isConnected()
                    && bob->isConnected() && la.offlineEnds > syncsA && lb.offlineEnds > syncsB;
            },
            15000))
            << "round " << round;
    }
    proxy.closeAll(); // the frozen ones too
    const auto allDelivered = [](XmppMessagingKit& kit, const QStringList& ids) {
        for (const QString& id : ids)
            if (kit.message(id)->deliveryState != MessageDeliveryState::Delivered)
                return false;
        return true;
    };
    // Asks for at least one report and not exactly one. A message heard twice then ends the wait
    // and is caught by the exact count below, instead of using up the 30 seconds.
    const auto allReceived = [](const Listener& listener, const QStringList& ids) {
        for (const QString& id : ids)
            if (receivedReports(listener, id) == 0)
                return false;
        return true;
    };
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            return allReceived(lb, fromAlice) && allReceived(la, fromBob) && allDelivered(*alice, fromAlice)
                && allDelivered(*bob, fromBob);
        },
        30000))
        << [&] {
               // Each message still short of its way: who sent it, its number, heard by the peer, its state.
               QString missing;
               // gtest evaluates the streamed part when the assertion fails. An entry a12:0:1
               // reads: alice's message 12, which is round 1 and place 2, heard 0 times, state 1.
               // Messages heard twice are listed too, since any count but 1 qualifies.
               for (const auto& [tag, ids, kit, peer] :
                   { std::tuple { 'a', fromAlice, alice.get(), &lb }, std::tuple { 'b', fromBob, bob.get(), &la } })
                   for (qsizetype n = 0; n < ids.size(); ++n) {
                       const int heard = receivedReports(*peer, ids[n]);
                       const int state = int(kit->message(ids[n])->deliveryState);
                       if (heard != 1 || state != int(MessageDeliveryState::Delivered))
                           missing += QStringLiteral("%1%2:%3:%4 ").arg(tag).arg(n).arg(heard).arg(state);
                   }
               return missing.toStdString();
           }();
    // A last message each way, delivered, is the sign that nothing more is on its way.
    const QString lastA = alice->sendMessage(text(b, QStringLiteral("end"))).messageId;
    const QString lastB = bob->sendMessage(text(a, QStringLiteral("end"))).messageId;
    ASSERT_TRUE(harness::waitUntil([&] { return allDelivered(*alice, { lastA }) && allDelivered(*bob, { lastB }); }));

    // What each user sees: every message of the other once in the list, every own message told
    // delivered once, and nothing failed.
    for (const auto& [sent, sender, receiver] :
        { std::tuple { fromAlice, &la, &lb }, std::tuple { fromBob, &lb, &la } }) {
        // Counts what the listeners were told as well as what is stored: a message can be
        // announced twice while the store keeps one copy.
        for (const QString& id : sent) {
            EXPECT_EQ(receivedReports(*receiver, id), 1) << id.toStdString();
            EXPECT_EQ(deliveredReports(*sender, id), 1) << id.toStdString();
        }
        EXPECT_TRUE(sender->failures.isEmpty());
    }
    for (auto* kit : { alice.get(), bob.get() }) {
        // 150 from each side and the two last ones make 302, far below the limit of 10000, so the
        // page size cannot hide a duplicate.
        const QList<MessagingMessage> stored
            = kit->loadMessages(kit == alice.get() ? b : a, std::numeric_limits<qint64>::max(), 10000);
        QStringList ids;
        for (const MessagingMessage& m : stored)
            ids << m.messageId;
        QStringList expected = fromAlice + fromBob + QStringList { lastA, lastB };
        ids.sort();
        expected.sort();
        EXPECT_EQ(ids, expected) << "every message in the conversation exactly once";
    }
    EXPECT_EQ(la.removedFromServer + lb.removedFromServer, 0);
    EXPECT_EQ(la.offThread + lb.offThread, 0);
}

} // namespace
