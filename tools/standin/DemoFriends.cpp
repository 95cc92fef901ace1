/*
 * Keeps friend requests between users and finds users by mobile number or by the id inside a
 * friend code's link. Search, match and the QR add change nothing; friendAdd appends a row with
 * status 0 to m_friendRequests, and friendAgree turns it to 5, the status areFriends looks for.
 * installFriends has to run after m_doctors and m_managers are filled, because it registers one
 * code path for each row they hold at that moment. It also loads m_unnamedUsers, which
 * userWithMobile needs.
 */
#include "standin/DemoService.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QBuffer>
#include <QImage>
#include <QUrl>

namespace standin {

namespace {

// Success for actions with nothing to return: the envelope's data is an explicit JSON null.
Answer okNull()
{
    return Answer::envelope(QJsonValue::Null);
}

// Refusals in this file all use code 400 and carry no data, so the message alone tells them apart.
Answer refused(const QString& msg)
{
    return Answer::envelope(QJsonValue(), 400, msg);
}

QByteArray qrPng(const QString& text)
{
    // Size 0 by 0 asks for the smallest matrix, one pixel for each module, with a margin of 2
    // modules on each side.
    const ZXing::BitMatrix matrix
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(2).encode(text.toStdString(), 0, 0);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Enlarges by 8 without smoothing, so the module edges stay sharp. A code of 29 modules is 33
    // wide with its margins and becomes 264 pixels.
    image.scaled(image.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(&buffer, "PNG");
    return png;
}

} // namespace

// Doctors come first, then managers, then the unnamed users, and the first match wins. The numbers
// must be equal as text, so a space or a country prefix makes them differ.
std::optional<QJsonObject> DemoService::userWithMobile(const QString& mobile) const
{
    for (const QJsonArray* rows : { &m_doctors, &m_managers, &m_unnamedUsers })
        for (const QJsonValue& v : *rows)
            if (v.toObject().value(QStringLiteral("mobile")).toString() == mobile)
                return v.toObject();
    return std::nullopt;
}

// Friendship has no direction: a row from a to b counts for both. A request still at status 0 does
// not make the two friends.
bool DemoService::areFriends(qint64 a, qint64 b) const
{
    for (const QJsonValue& v : m_friendRequests) {
        const QJsonObject r = v.toObject();
        const qint64 from = r.value(QStringLiteral("user_id")).toInteger();
        const qint64 to = r.value(QStringLiteral("target_id")).toInteger();
        if (r.value(QStringLiteral("status")).toInt() == 5 && ((from == a && to == b) || (from == b && to == a)))
            return true;
    }
    return false;
}

void DemoService::installFriends(StandInServer& server)
{
    m_unnamedUsers = fixture(QStringLiteral("friends")).value(QStringLiteral("unnamed")).toArray();
    route(server, QStringLiteral("/api/friend/search"), &DemoService::friendSearch);
    route(server, QStringLiteral("/api/friend/add"), &DemoService::friendAdd);
    route(server, QStringLiteral("/api/friend/agree"), &DemoService::friendAgree);
    route(server, QStringLiteral("/api/friend/match"), &DemoService::friendMatch);
    route(server, QStringLiteral("/api/friend/qrcode-add"), &DemoService::friendQrAdd);
    // Each user's own friend code: a link of this service that the QR add resolves.
    for (const QJsonArray* rows : { &m_doctors, &m_managers }) {
        for (const QJsonValue& v : *rows) {
            const qint64 id = v.toObject().value(QStringLiteral("id")).toInteger();
            // The id is copied into the handler, while server is held by reference and must
            // outlive it. The base URL is read on each request, so the link follows the address in
            // use at that time.
            server.on(QStringLiteral("/api/inviteqrcode/%1").arg(id), [&server, id](const RecordedRequest&) {
                return Answer::raw(qrPng(QStringLiteral("%1/f/%2").arg(server.baseUrl()).arg(id)), "image/png");
            });
        }
    }
}

Answer DemoService::friendSearch(const Session&, const RecordedRequest& request)
{
    const std::optional<QJsonObject> user = userWithMobile(request.field(QStringLiteral("mobile")));
    if (!user)
        return refused(QStringLiteral("该手机号尚未注册"));
    QJsonObject found;
    // Copies just these four fields, so the rest of the user's record does not reach the caller. A
    // key the record lacks stays absent, because inserting an undefined value adds nothing.
    for (const QString& key :
        { QStringLiteral("id"), QStringLiteral("realname"), QStringLiteral("avatar"), QStringLiteral("mobile") })
        found.insert(key, user->value(key));
    return Answer::envelope(found);
}

Answer DemoService::friendAdd(const Session& session, const RecordedRequest& request)
{
    // The session's own id comes from the doctor or the manager side, depending on how the user
    // signed in.
    const qint64 own = session.asDoctor ? doctorIdOf(session) : managerIdOf(session);
    const std::optional<QJsonObject> user = userWithMobile(request.field(QStringLiteral("mobile")));
    if (!user)
        return refused(QStringLiteral("该手机号尚未注册"));
    const qint64 target = user->value(QStringLiteral("id")).toInteger();
    if (target == own)
        return refused(QStringLiteral("不能添加自己为好友"));
    if (areFriends(own, target))
        return refused(QStringLiteral("对方已经是您的好友"));
    // The new id is one above the highest stored, or 1 when there are no requests.
    qint64 next = 1;
    for (const QJsonValue& v : m_friendRequests)
        next = std::max(next, v.toObject().value(QStringLiteral("id")).toInteger() + 1);
    // Status 0 means waiting; friendAgree accepts only rows in that state.
    m_friendRequests.append(QJsonObject { { QStringLiteral("id"), next }, { QStringLiteral("user_id"), own },
        { QStringLiteral("target_id"), target }, { QStringLiteral("status"), 0 },
        { QStringLiteral("remark"), request.field(QStringLiteral("remark")) },
        { QStringLiteral("created_at"),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) } });
    return okNull();
}

Answer DemoService::friendAgree(const Session& session, const RecordedRequest& request)
{
    const qint64 own = session.asDoctor ? doctorIdOf(session) : managerIdOf(session);
    // A missing or unreadable invite_id becomes 0, which matches no request made by friendAdd,
    // since its ids start at 1.
    const qint64 id = request.field(QStringLiteral("invite_id")).toLongLong();
    for (qsizetype i = 0; i < m_friendRequests.size(); ++i) {
        QJsonObject r = m_friendRequests[i].toObject();
        if (r.value(QStringLiteral("id")).toInteger() != id)
            continue;
        const bool party = r.value(QStringLiteral("user_id")).toInteger() == own
            || r.value(QStringLiteral("target_id")).toInteger() == own;
        // Leaving the loop leads to the refusal below, so a request between other users and one
        // already agreed look the same as one that does not exist.
        if (!party || r.value(QStringLiteral("status")).toInt() != 0)
            break;
        r.insert(QStringLiteral("status"), 5);
        m_friendRequests[i] = r;
        return okNull();
    }
    return refused(QStringLiteral("该好友请求不存在"));
}

Answer DemoService::friendMatch(const Session& session, const RecordedRequest& request)
{
    const qint64 own = session.asDoctor ? doctorIdOf(session) : managerIdOf(session);
    // The names come joined and escaped once more inside the form; the n-th name goes with the n-th phone.
    const QStringList names = QUrl::fromPercentEncoding(request.field(QStringLiteral("name")).toUtf8()).split(u',');
    const QStringList phones = request.field(QStringLiteral("mobile")).split(u',');
    QJsonArray list;
    // The shorter list sets the end, so a name without a phone, or a phone without a name, is
    // dropped.
    for (qsizetype i = 0; i < names.size() && i < phones.size(); ++i) {
        const QString phone = phones[i].trimmed();
        // An empty phone is not looked up, as it would equal the empty text of a record without a
        // mobile.
        const std::optional<QJsonObject> user = phone.isEmpty() ? std::nullopt : userWithMobile(phone);
        int status = 0;
        // 0 is an unregistered number, 1 a registered user and 2 a user who is already a friend.
        if (user)
            status = areFriends(own, user->value(QStringLiteral("id")).toInteger()) ? 2 : 1;
        // The name goes back percent-encoded, which is pure ASCII, so fromLatin1 loses nothing.
        // The mobile is returned exactly as sent, although the lookup used the trimmed form.
        list.append(
            QJsonObject { { QStringLiteral("realname"), QString::fromLatin1(QUrl::toPercentEncoding(names[i])) },
                { QStringLiteral("mobile"), phones[i] },
                { QStringLiteral("avatar"), user ? user->value(QStringLiteral("avatar")).toString() : QString() },
                { QStringLiteral("status"), status } });
    }
    return Answer::envelope(list);
}

Answer DemoService::friendQrAdd(const Session&, const RecordedRequest& request)
{
    const QString href = request.field(QStringLiteral("href"));
    const QString prefix = request.header("Host").isEmpty()
        ? QString()
        : QStringLiteral("http://%1/f/").arg(QString::fromLatin1(request.header("Host")));
    bool isNumber = false;
    // Any text starts with an empty prefix, so a request without a Host header must be excluded
    // here. isNumber stays false when the prefix differs or the rest is not a whole number, as in
    // "12a".
    const qint64 id = href.startsWith(prefix) && !prefix.isEmpty() ? href.mid(prefix.size()).toLongLong(&isNumber) : 0;
    std::optional<QJsonObject> user = isNumber ? doctor(id) : std::nullopt;
    // A doctor is preferred when a doctor and a manager have the same id.
    if (isNumber && !user)
        user = manager(id);
    if (!user)
        return refused(QStringLiteral("无效的好友二维码"));
    QJsonObject found;
    for (const QString& key :
        { QStringLiteral("id"), QStringLiteral("realname"), QStringLiteral("avatar"), QStringLiteral("mobile") })
        found.insert(key, user->value(key));
    return Answer::envelope(found);
}

} // namespace standin
