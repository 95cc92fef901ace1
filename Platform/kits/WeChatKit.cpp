/*
 * Translates WeChat callbacks to URLs and back. callbackUrl() picks a host ("resp" for answers,
 * "req" for requests) and a path by the callback's type, and makeUrl() writes its fields as query
 * pairs. parseCallbackUrl() checks the scheme, reads the pairs with readQuery() and rebuilds the
 * matching type. The two directions must agree on hosts, paths and keys, so a change to one needs
 * the same change in the other.
 */
#include "Platform/kits/WeChatKit.h"

#include "Platform/kits/LocalWeChatKit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace platform {

namespace {
using Params = QList<QPair<QString, QString>>;

// Joins several lambdas into one visitor, so std::visit picks the branch by the type held. A type
// without a branch does not compile. C++20 deduces the template arguments from the braces.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

QUrl makeUrl(const QString& appId, const QString& host, const QString& path, const Params& params)
{
    QStringList items;
    // Keys and values are encoded before the separators go in, so the value "a&b=c" travels as
    // "a%26b%3Dc" and stays one item. Empty values are still written, as "key=".
    for (const auto& [key, value] : params)
        items << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    QUrl url;
    url.setScheme(appId);
    url.setHost(host);
    url.setPath(path);
    url.setQuery(items.join(u'&'), QUrl::StrictMode);
    return url;
}

// Splits the query while it is still encoded and decodes the parts afterwards, so "errStr=a%26b"
// yields "a&b" instead of two items. The first of several equal keys wins, an item without "="
// gets an empty value, and "+" stays a plus sign.
QHash<QString, QString> readQuery(const QUrl& url)
{
    QHash<QString, QString> out;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& item : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        const QString key = QUrl::fromPercentEncoding(item.left(eq < 0 ? item.size() : eq).toLatin1());
        const QString value = eq < 0 ? QString() : QUrl::fromPercentEncoding(item.mid(eq + 1).toLatin1());
        if (!out.contains(key))
            out.insert(key, value);
    }
    return out;
}

// The thumbnail is binary and has to become text to fit in a query. The URL alphabet of Base64
// avoids "+" and "/", and readMessage() must decode with the same option.
Params messageParams(const QString& openID, const WeChatMediaMessage& m)
{
    return { { QStringLiteral("openID"), openID }, { QStringLiteral("title"), m.title },
        { QStringLiteral("description"), m.description },
        { QStringLiteral("thumb"), QString::fromLatin1(m.thumbData.toBase64(QByteArray::Base64UrlEncoding)) },
        { QStringLiteral("messageExt"), m.messageExt }, { QStringLiteral("extInfo"), m.extInfo } };
}

// Missing keys leave their fields empty; nothing is rejected here.
WeChatMediaMessage readMessage(const QHash<QString, QString>& q)
{
    WeChatMediaMessage m;
    m.title = q.value(QStringLiteral("title"));
    m.description = q.value(QStringLiteral("description"));
    m.thumbData = QByteArray::fromBase64(q.value(QStringLiteral("thumb")).toLatin1(), QByteArray::Base64UrlEncoding);
    m.messageExt = q.value(QStringLiteral("messageExt"));
    m.extInfo = q.value(QStringLiteral("extInfo"));
    return m;
}
} // namespace

std::shared_ptr<WeChatKit> WeChatKit::createDefault()
{
    return std::make_shared<LocalWeChatKit>();
}

// The id serves as a URL scheme, so it starts with a letter and has at most 64 characters: "wx1"
// passes, while "1wx" and an empty id do not.
bool WeChatKit::isValidAppId(const QString& appId)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]{0,63}$"));
    return scheme.match(appId).hasMatch();
}

QUrl WeChatKit::callbackUrl(const QString& appId, const WeChatCallback& callback)
{
    const auto errParams = [](int errCode, const QString& errStr) {
        return Params { { QStringLiteral("errCode"), QString::number(errCode) }, { QStringLiteral("errStr"), errStr } };
    };
    // The lambdas capture by reference, which holds because they are used only within this call.
    const auto onResp = Overloaded {
        [&](const WeChatSendMessageResp& r) {
            return makeUrl(appId, QStringLiteral("resp"), QStringLiteral("/sendmessage"),
                errParams(r.errCode, r.errStr)
                    + Params { { QStringLiteral("lang"), r.lang }, { QStringLiteral("country"), r.country } });
        },
        [&](const WeChatAuthResp& r) {
            return makeUrl(appId, QStringLiteral("resp"), QStringLiteral("/auth"),
                errParams(r.errCode, r.errStr)
                    + Params { { QStringLiteral("code"), r.code }, { QStringLiteral("state"), r.state } });
        },
        [&](const WeChatAddCardResp& r) {
            QJsonArray cards;
            // The state goes through qint64 because a JSON number made from an int could not hold
            // the upper half of the quint32 range, such as 4294967295.
            for (const WeChatCardItem& c : r.cardAry)
                cards.append(QJsonObject { { QStringLiteral("cardId"), c.cardId },
                    { QStringLiteral("extMsg"), c.extMsg }, { QStringLiteral("cardState"), qint64(c.cardState) } });
            const QString json = QString::fromUtf8(QJsonDocument(cards).toJson(QJsonDocument::Compact));
            return makeUrl(appId, QStringLiteral("resp"), QStringLiteral("/addcard"),
                errParams(r.errCode, r.errStr) + Params { { QStringLiteral("cards"), json } });
        },
    };
    const auto onReq = Overloaded {
        [&](const WeChatGetMessageReq& r) {
            return makeUrl(appId, QStringLiteral("req"), QStringLiteral("/getmessage"),
                { { QStringLiteral("openID"), r.openID } });
        },
        [&](const WeChatShowMessageReq& r) {
            return makeUrl(
                appId, QStringLiteral("req"), QStringLiteral("/showmessage"), messageParams(r.openID, r.message));
        },
        [&](const WeChatLaunchReq& r) {
            return makeUrl(appId, QStringLiteral("req"), QStringLiteral("/launch"), messageParams(r.openID, r.message));
        },
    };
    if (const auto* resp = std::get_if<WeChatResp>(&callback))
        return std::visit(onResp, *resp);
    // A callback that is not a response has to be a request.
    return std::visit(onReq, std::get<WeChatReq>(callback));
}

// Gives nothing for a foreign scheme, an unknown host or path, or a response without a numeric
// error code. Other missing fields come back empty.
std::optional<WeChatCallback> WeChatKit::parseCallbackUrl(const QUrl& url, const QString& appId)
{
    // QUrl keeps schemes in lower case; the id is compared the same way.
    if (!url.isValid() || !isValidAppId(appId) || url.scheme() != appId.toLower())
        return std::nullopt;
    const QHash<QString, QString> q = readQuery(url);
    // Host and path form one key to compare, so "resp" and "/auth" give "resp/auth".
    const QString kind = url.host() + url.path();

    if (url.host() == u"resp") {
        bool ok = false;
        // A missing, empty or non-numeric code fails the conversion, so it cannot pass for 0; "-2"
        // is accepted.
        const int errCode = q.value(QStringLiteral("errCode")).toInt(&ok);
        if (!ok)
            return std::nullopt;
        const QString errStr = q.value(QStringLiteral("errStr"));
        if (kind == u"resp/sendmessage")
            return WeChatResp { WeChatSendMessageResp {
                errCode, errStr, q.value(QStringLiteral("lang")), q.value(QStringLiteral("country")) } };
        if (kind == u"resp/auth")
            return WeChatResp { WeChatAuthResp {
                errCode, errStr, q.value(QStringLiteral("code")), q.value(QStringLiteral("state")) } };
        if (kind == u"resp/addcard") {
            WeChatAddCardResp r { errCode, errStr, {} };
            // Missing or malformed JSON becomes an empty array, and the response still arrives,
            // without cards.
            const QJsonArray cards = QJsonDocument::fromJson(q.value(QStringLiteral("cards")).toUtf8()).array();
            for (const QJsonValue& v : cards) {
                const QJsonObject c = v.toObject();
                // A value that is not an integer counts as 0. The range is clamped below before
                // narrowing, since a bare cast would wrap: -5 becomes 0 and 5000000000 becomes
                // 4294967295, where the cast alone would turn 4294967296 into 0.
                const qint64 state = c.value(QStringLiteral("cardState")).toInteger();
                r.cardAry << WeChatCardItem { c.value(QStringLiteral("cardId")).toString(),
                    c.value(QStringLiteral("extMsg")).toString(), quint32(qBound<qint64>(0, state, 0xffffffffLL)) };
            }
            return WeChatResp { r };
        }
        return std::nullopt;
    }
    // Requests carry no error code, so the path alone decides whether they are accepted.
    const QString openID = q.value(QStringLiteral("openID"));
    if (kind == u"req/getmessage")
        return WeChatReq { WeChatGetMessageReq { openID } };
    if (kind == u"req/showmessage")
        return WeChatReq { WeChatShowMessageReq { openID, readMessage(q) } };
    if (kind == u"req/launch")
        return WeChatReq { WeChatLaunchReq { openID, readMessage(q) } };
    return std::nullopt;
}

} // namespace platform
