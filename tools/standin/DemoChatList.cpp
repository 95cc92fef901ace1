// The chat tab's rows: the news channels, the message centre's count and the lookup of a chat peer
// by messaging user name.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace standin {

namespace {

// Draws a 90 by 90 circle in the given colour with a white rounded sheet on it and returns it as
// PNG bytes. A missing colour part reads as 0, so an empty array gives a black circle.
QByteArray channelIcon(const QJsonArray& rgb)
{
    QImage image(90, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt()));
    p.drawEllipse(QRectF(0, 0, 90, 90));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(25, 22, 40, 46), 4, 4);
    // The painter has to finish with the image before it is saved.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Every record of a fixture that names a messaging user, wherever it sits.
void collectUsers(const QJsonValue& value, QHash<QString, QJsonObject>& users)
{
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            collectUsers(v, users);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QString name = object.value(QStringLiteral("easemobusername")).toString();
    // The first record found for a name wins, so the order of the calls in installChatList decides
    // between duplicates. An object without a realname is not taken as a user, but the values
    // inside it are still searched.
    if (!name.isEmpty() && object.contains(QStringLiteral("realname")) && !users.contains(name))
        users.insert(name, object);
    for (const QJsonValue& v : object)
        collectUsers(v, users);
}

} // namespace

// Needs m_doctors to be filled already, since the doctors are gathered here once and not again at
// each lookup.
void DemoService::installChatList(StandInServer& server)
{
    const QJsonObject fixture = DemoService::fixture(QStringLiteral("chat_list"));
    m_channels = fixture.value(QStringLiteral("channels")).toArray();
    m_systemCounts = fixture.value(QStringLiteral("system")).toObject();
    for (const QJsonValue& v : std::as_const(m_channels)) {
        const QJsonObject channel = v.toObject();
        // Each icon is drawn once at installation, and its handler keeps its own copy of the
        // bytes. The address uses the channel's id and must stay in step with the one channelList
        // hands out.
        const QByteArray png = channelIcon(channel.value(QStringLiteral("icon")).toArray());
        server.on(QStringLiteral("/demo-images/channel-%1.png").arg(channel.value(QStringLiteral("id")).toInt()),
            [png](const RecordedRequest&) { return Answer::raw(png, "image/png"); });
    }
    // Doctors go first, then the chat list's own patients, so their records take precedence over
    // those met in the other fixtures.
    collectUsers(m_doctors, m_messagingUsers);
    collectUsers(fixture.value(QStringLiteral("patients")), m_messagingUsers);
    collectUsers(DemoService::fixture(QStringLiteral("patients")), m_messagingUsers);
    collectUsers(DemoService::fixture(QStringLiteral("orders")), m_messagingUsers);
    collectUsers(DemoService::fixture(QStringLiteral("meeting")), m_messagingUsers);
    route(server, QStringLiteral("/api/channel/list"), &DemoService::channelList);
    route(server, QStringLiteral("/api/information/count"), &DemoService::informationCount);
    route(server, QStringLiteral("/api/friend/easemob"), &DemoService::userByMessagingName);
}

Answer DemoService::channelList(const Session&, const RecordedRequest& request)
{
    const QString host = hostOf(request);
    QJsonArray list;
    for (const QJsonValue& v : std::as_const(m_channels)) {
        QJsonObject channel = v.toObject();
        const int id = channel.value(QStringLiteral("id")).toInt();
        // The colour only serves to draw the icon at installation; it is removed from the copy
        // sent out, and m_channels keeps it.
        channel.remove(QStringLiteral("icon"));
        // When the request names no loopback host, the address is left empty, as a picture address
        // cannot be built.
        channel.insert(QStringLiteral("file_url"),
            host.isEmpty() ? QString() : QStringLiteral("%1/demo-images/channel-%2.png").arg(host).arg(id));
        channel.insert(QStringLiteral("created_at"), QStringLiteral("2016-01-01 00:00:00"));
        channel.insert(QStringLiteral("chann_type"), QJsonArray {});
        list.push_back(channel);
    }
    return ok(list);
}

Answer DemoService::informationCount(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> type = numberField(request, QStringLiteral("type"));
    // Checked before the value is read: a missing or non-numeric type is refused together with
    // unknown ones.
    if (!type || (*type != 2 && *type != 3))
        return refused(400, QStringLiteral("参数错误"));
    // Type 2 belongs to doctors and 3 to managers. A doctor asking for 3 gives false != true and
    // is refused, and so is a manager asking for 2, with true != false.
    if ((*type == 2) != session.asDoctor)
        return refused(403, QStringLiteral("无权查看"));
    // A type the fixture has no counts for is answered with an empty object.
    return ok(m_systemCounts.value(QString::number(*type)).toObject());
}

Answer DemoService::userByMessagingName(const Session&, const RecordedRequest& request)
{
    const QString name = request.field(QStringLiteral("easemob_username"));
    const auto it = m_messagingUsers.constFind(name);
    // An empty name is refused like an unknown one.
    if (name.isEmpty() || it == m_messagingUsers.constEnd())
        return refused(404, QStringLiteral("用户不存在"));
    const QString host = hostOf(request);
    QString avatar = it->value(QStringLiteral("avatar")).toString();
    // Only avatars with the {host} mark depend on the request; without a usable host they become
    // empty so that the raw mark never reaches the app. Other addresses pass unchanged.
    if (avatar.contains(QLatin1String("{host}")))
        avatar = host.isEmpty() ? QString() : avatar.replace(QLatin1String("{host}"), host);
    return ok(QJsonObject { { QStringLiteral("id"), it->value(QStringLiteral("id")).toInt() },
        { QStringLiteral("realname"), it->value(QStringLiteral("realname")).toString() },
        { QStringLiteral("mobile"), it->value(QStringLiteral("mobile")).toString() },
        { QStringLiteral("avatar"), avatar }, { QStringLiteral("easemobusername"), name } });
}

} // namespace standin
