#include "Platform/kits/MessageStore.h"
#include "Platform/kits/XmppStanzas.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <strophe.h>

// Feeds mutated stanzas and extension texts to the messaging kit's mapping of received messages:
// nothing may crash, read out of bounds or hang (run under AddressSanitizer and UBSan), and every
// message that comes out must hold only what the kit allows.
//   fuzz_stanzas [count] [seed]
namespace {

using namespace platform;

const QByteArray kSeeds[] = {
    R"(<message type="chat" from="alice@localhost/desk" to="bob@localhost" id="m1"><body>你好 &lt;b&gt;&amp;</body><kit xmlns="urn:x-quordoctor:msg" kind="text" ts="1700000000123"/><ext xmlns="urn:x-quordoctor:ext">{"real_name":"张\"三\"","image_urls":""}</ext></message>)",
    R"(<message type="chat" from="alice@localhost/desk" to="bob@localhost" id="m2"><body>http://127.0.0.1:1/a.jpg</body><kit xmlns="urn:x-quordoctor:msg" kind="image" url="http://127.0.0.1:1/file_share/x/a.jpg" thumb="http://127.0.0.1:1/t.jpg" w="640" h="480" tw="200" th="150" length="12345" name="image.jpg"/></message>)",
    R"(<message type="chat" from="alice@localhost" to="bob@localhost" id="m3"><kit xmlns="urn:x-quordoctor:msg" kind="voice" url="https://h.example/v.amr" duration="7"/><ext xmlns="urn:x-quordoctor:ext">{"isPlayed":true}</ext></message>)",
    R"(<message type="chat" from="alice@localhost" to="bob@localhost" id="m4"><body>上海</body><kit xmlns="urn:x-quordoctor:msg" kind="location" lat="31.23" lng="121.47" address="上海 &lt;1&gt;"/></message>)",
    R"(<message type="groupchat" from="g123@conference.localhost/alice" to="bob@localhost/r" id="m5"><body>hi</body><kit xmlns="urn:x-quordoctor:msg" kind="cmd" action="refresh"/><delay xmlns="urn:xmpp:delay" stamp="2024-01-02T03:04:05.678Z"/></message>)",
    R"(<message type="groupchat" from="lobby@chatrooms.localhost/bob" id="m6"><body>room</body></message>)",
};

const char kAlphabet[] = "<>/=\"'&;{}[]:,\\ abcdkitextmessagebodyurl0123456789.-_@#%\x01\x7f\xc3\xa9\xe4\xbd\xa0";

QByteArray mutate(QByteArray s, QRandomGenerator& rng)
{
    const int edits = 1 + int(rng.bounded(8));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = s.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(s.size())));
        switch (rng.bounded(7)) {
        case 0: // flip a byte
            if (!s.isEmpty())
                s[at] = char(rng.bounded(256));
            break;
        case 1: // insert something that looks like markup or JSON
            s.insert(at, kAlphabet[rng.bounded(quint32(sizeof kAlphabet - 1))]);
            break;
        case 2: // drop a run
            s.remove(at, qsizetype(rng.bounded(16)));
            break;
        case 3: // repeat a run
            s.insert(at, s.mid(at, qsizetype(rng.bounded(64))));
            break;
        case 4: // splice another seed in
            s.insert(at, kSeeds[rng.bounded(quint32(std::size(kSeeds)))].mid(qsizetype(rng.bounded(80))));
            break;
        case 5: // huge or negative numbers
            s.insert(at, rng.bounded(2) ? QByteArray("99999999999999999999999") : QByteArray("-1e308"));
            break;
        default: // cut
            s.truncate(at);
            break;
        }
    }
    return s;
}

bool sane(const MessagingMessage& m)
{
    for (auto it = m.ext.cbegin(); it != m.ext.cend(); ++it)
        if (it->typeId() != QMetaType::QString && it->typeId() != QMetaType::Bool)
            return false;
    for (const MessageBody& b : m.bodies) {
        for (const QString& url : { b.remotePath, b.thumbnailRemotePath })
            if (!url.isEmpty() && !url.startsWith(QStringLiteral("http://"))
                && !url.startsWith(QStringLiteral("https://")))
                return false;
        if (b.latitude < -90 || b.latitude > 90 || b.longitude < -180 || b.longitude > 180)
            return false;
    }
    return !m.messageId.isEmpty() && xmpp::isValidName(m.conversationChatter);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    const quint32 seed = argc > 2 ? QByteArray(argv[2]).toUInt() : 1;
    QRandomGenerator rng(seed);
    xmpp_initialize();
    xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
    const xmpp::Domains domains { QStringLiteral("localhost"), QStringLiteral("conference.localhost"),
        QStringLiteral("chatrooms.localhost") };
    qint64 mapped = 0;
    for (qint64 i = 0; i < count; ++i) {
        QByteArray input = kSeeds[rng.bounded(quint32(std::size(kSeeds)))];
        input = mutate(input, rng);
        // The extension text alone, as the store and the mapping read it.
        const qsizetype open = input.indexOf('{');
        MessageStore::extFromJson(open >= 0 ? input.mid(open) : input);
        MessageStore::bodiesFromJson(input);
        xmpp_stanza_t* stanza = xmpp_stanza_new_from_string(ctx, input.constData());
        if (!stanza)
            continue;
        if (const auto m = xmpp::messageFromStanza(stanza, QStringLiteral("bob"), domains, 1)) {
            ++mapped;
            if (!sane(*m)) {
                QTextStream(stderr) << "input " << i << " gave a message the kit must not hold:\n"
                                    << QString::fromUtf8(input) << "\n";
                return 1;
            }
        }
        xmpp_stanza_release(stanza);
    }
    xmpp_ctx_free(ctx);
    xmpp_shutdown();
    QTextStream(stdout) << count << " inputs, " << mapped << " mapped to messages, no fault\n";
    return 0;
}
