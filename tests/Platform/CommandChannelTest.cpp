/*
 * Checks how commands, a push payload or a URL to open, travel over a local socket, with several
 * channels in one process playing the different instances. One channel listens under a name;
 * another with that name cannot listen but can send to it. Commands come from program arguments or
 * from text, and wait inside a channel until the handler for their kind is set. Further tests
 * cover input that is no command and names derived from the configuration and data paths.
 */
#include "Platform/kits/CommandChannel.h"
#include "support/Harness.h"

#include <QFile>
#include <QLocalSocket>

using platform::AppCommand;
using platform::CommandChannel;

namespace {

class CommandChannelTest : public harness::AppTest {
protected:
    QString socketName() const { return tempPath() + QStringLiteral("/quordoctor-test.sock"); }
};

TEST_F(CommandChannelTest, RunningInstanceReceivesPushesAndUrlsFromASecondProcess)
{
    CommandChannel running(socketName());
    ASSERT_TRUE(running.listen());
    QList<QJsonObject> pushes;
    QList<QUrl> urls;
    running.setPushHandler([&](const QJsonObject& payload) { pushes << payload; });
    running.setOpenUrlHandler([&](const QUrl& url) { urls << url; });

    // The push takes its payload from the next argument, while the URL below uses the
    // --open-url=value form; the program name stands first, as in a real argument list.
    const auto push = CommandChannel::commandFromArguments({ QStringLiteral("quordoctor"), QStringLiteral("--push"),
        QStringLiteral(R"({"aps":{"alert":"Zoom视频邀请"},"extras":{"type":101,"other_id":"rt-9"}})") });
    const auto url = CommandChannel::commandFromArguments(
        { QStringLiteral("quordoctor"), QStringLiteral("--open-url=wx5e1f0a2b3c4d://resp/sendmessage?errCode=-2") });
    ASSERT_TRUE(push && url);

    CommandChannel second(socketName());
    EXPECT_FALSE(second.listen()) << "only one instance listens";
    EXPECT_TRUE(second.sendToRunningInstance(*push));
    EXPECT_TRUE(second.sendToRunningInstance(*url));

    // Checked without waiting: once sendToRunningInstance() has returned true, the handlers must
    // have run.
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.first()[QStringLiteral("extras")][QStringLiteral("other_id")].toString(), QStringLiteral("rt-9"));
    EXPECT_EQ(
        pushes.first()[QStringLiteral("aps")][QStringLiteral("alert")].toString(), QStringLiteral("Zoom视频邀请"));
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.first(), QUrl(QStringLiteral("wx5e1f0a2b3c4d://resp/sendmessage?errCode=-2")));
}

TEST_F(CommandChannelTest, WithNoInstanceRunningTheCommandStaysWithTheNewProcess)
{
    CommandChannel alone(socketName());
    const AppCommand command = AppCommand::openUrl(QUrl(QStringLiteral("tencent100424468://response_from_qq?error=0")));
    // Nobody listens yet, so sending must fail and the caller still has the command to handle
    // itself.
    EXPECT_FALSE(alone.sendToRunningInstance(command, 500));

    // A socket left behind by a process that died does not keep the next one from listening.
    QFile stale(socketName());
    // A plain file at the socket's path takes the place of the dead process's socket: it exists,
    // but nothing answers there.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_FALSE(alone.sendToRunningInstance(command, 500));
    ASSERT_TRUE(alone.listen());

    // Its own command is delivered once the app has set its handler, in order with later ones.
    alone.deliver(command);
    alone.deliver(AppCommand::push(QJsonObject { { QStringLiteral("n"), 1 } }));
    alone.deliver(AppCommand::openUrl(QUrl(QStringLiteral("wxid://resp/auth?errCode=0"))));
    QStringList seen;
    alone.setPushHandler([&](const QJsonObject& p) { seen << QString::number(p[QStringLiteral("n")].toInt()); });
    // The push arrives although a URL was delivered before it and still waits: the order holds
    // within a kind, and a missing URL handler does not hold up pushes.
    EXPECT_EQ(seen, QStringList { QStringLiteral("1") });
    alone.setOpenUrlHandler([&](const QUrl& url) { seen << url.scheme(); });
    // Setting the URL handler releases both held URLs, in the order they were delivered.
    EXPECT_EQ(seen, (QStringList { QStringLiteral("1"), QStringLiteral("tencent100424468"), QStringLiteral("wxid") }));
}

TEST_F(CommandChannelTest, ArgumentsThatAreNotAValidCommandAreIgnored)
{
    struct Case {
        QStringList args;
        bool valid;
    };
    // The refused payloads include valid JSON that is not an object, such as [1,2], as well as
    // broken JSON. A URL must parse and have a scheme: just/a/path parses but has none. An empty
    // value after --open-url= does not fall back to the next argument.
    const Case cases[] = {
        { { QStringLiteral("--push"), QStringLiteral(R"({"extras":{"type":103}})") }, true },
        { { QStringLiteral("--push"), QStringLiteral("[1,2]") }, false },
        { { QStringLiteral("--push"), QStringLiteral("{\"extras\":") }, false },
        { { QStringLiteral("--push"), QStringLiteral("\"text\"") }, false },
        { { QStringLiteral("--push") }, false },
        { { QStringLiteral("--open-url"), QStringLiteral("tencent100424468://response_from_qq?error=0") }, true },
        { { QStringLiteral("--open-url"), QStringLiteral("http://[::1") }, false },
        { { QStringLiteral("--open-url"), QStringLiteral("no scheme here") }, false },
        { { QStringLiteral("--open-url"), QStringLiteral("just/a/path") }, false },
        { { QStringLiteral("--open-url="), QStringLiteral("wx://x") }, false },
        { { QStringLiteral("-platform"), QStringLiteral("offscreen") }, false },
    };
    for (const Case& c : cases) {
        const auto command
            = CommandChannel::commandFromArguments(QStringList { QStringLiteral("quordoctor") } + c.args);
        EXPECT_EQ(command.has_value(), c.valid) << c.args.join(u' ').toStdString();
    }
}

TEST_F(CommandChannelTest, RunningInstanceIgnoresWhatIsNotACommand)
{
    CommandChannel running(socketName());
    ASSERT_TRUE(running.listen());
    int delivered = 0;
    running.setPushHandler([&](const QJsonObject&) { ++delivered; });
    running.setOpenUrlHandler([&](const QUrl&) { ++delivered; });

    // The second line has a known key with an array where an object belongs. The fourth names two
    // commands at once and is refused as a whole, so neither handler runs.
    const QByteArray lines[] = {
        "not json\n",
        "{\"push\":[1]}\n",
        "{\"open-url\":\"http://[::1\"}\n",
        "{\"push\":{},\"open-url\":\"wx://a\"}\n",
        "{\"other\":1}\n",
    };
    // A new connection for each line, so that one refusal cannot affect the next.
    for (const QByteArray& line : lines) {
        QLocalSocket client;
        client.connectToServer(socketName());
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(line);
        QByteArray reply;
        // The reply may arrive in pieces; they are gathered until its newline has come.
        ASSERT_TRUE(harness::waitUntil([&] {
            reply += client.readAll();
            return reply.contains('\n');
        })) << line.constData();
        EXPECT_EQ(reply, QByteArray("invalid\n")) << line.constData();
    }
    EXPECT_EQ(delivered, 0);
}

// Two runs of one user with different configurations or data folders (two profiles, test runs side
// by side) each have a channel of their own; a second start of one finds its own running instance.
TEST_F(CommandChannelTest, RunsWithOtherConfigurationsOrDataFoldersNeverTakeEachOthersCommands)
{
    const QString config = tempPath() + QStringLiteral("/a/config.ini");
    const QString data = tempPath() + QStringLiteral("/a/data");
    const QString name = CommandChannel::serverNameFor(config, data);
    // The same two paths must give the same name again, or a second start would not find the
    // running instance.
    EXPECT_EQ(CommandChannel::serverNameFor(config, data), name);
    // Measured in UTF-8 bytes, since the limit on a socket path counts bytes, not characters.
    EXPECT_LT(name.toUtf8().size(), 100) << "a local socket's path has room for little more";
    // One name differs by the configuration path alone, the other by the data folder alone, so
    // both parts are shown to matter.
    const QString others[] = {
        CommandChannel::serverNameFor(tempPath() + QStringLiteral("/b/config.ini"), data),
        CommandChannel::serverNameFor(config, tempPath() + QStringLiteral("/b/data")),
    };
    CommandChannel first(name);
    ASSERT_TRUE(first.listen());
    QList<QJsonObject> heardByFirst;
    first.setPushHandler([&](const QJsonObject& payload) { heardByFirst << payload; });
    for (const QString& other : others) {
        EXPECT_NE(other, name);
        // Lives for one pass of the loop, while first goes on listening throughout.
        CommandChannel beside(other);
        ASSERT_TRUE(beside.listen()) << "a run with another configuration listens beside the first";
        QList<QJsonObject> heard;
        beside.setPushHandler([&](const QJsonObject& payload) { heard << payload; });
        const auto push = CommandChannel::pushFromText(R"({"extras":{"type":103,"time":"t"}})");
        ASSERT_TRUE(push);
        CommandChannel sender(other);
        EXPECT_TRUE(sender.sendToRunningInstance(*push));
        // The push lands in the channel that was named and, as the check after the loop shows, not
        // in first.
        EXPECT_EQ(heard.size(), 1);
    }
    EXPECT_TRUE(heardByFirst.isEmpty());
    CommandChannel again(name);
    EXPECT_FALSE(again.listen()) << "the same configuration has one instance";
}

} // namespace
