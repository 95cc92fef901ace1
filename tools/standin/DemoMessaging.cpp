#include "standin/DemoService.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

namespace standin {

// An account made while the service runs gets its messaging account at once, on the run's private
// messaging server (scripts/run names its configuration); without one nothing is registered.
void registerMessagingAccount(const QString& username, const QString& password)
{
    const QString config = qEnvironmentVariable("QUORDOCTOR_PROSODY_CONFIG");
    if (config.isEmpty() || username.isEmpty() || password.isEmpty())
        return;
    // Arguments, never a shell line: nothing in a name reaches a command interpreter.
    QProcess::startDetached(QStringLiteral("prosodyctl"),
        { QStringLiteral("--config"), config, QStringLiteral("register"), username, QStringLiteral("localhost"),
            password });
}

void DemoService::installChat(StandInServer& server)
{
    server.on(QStringLiteral("/api/image/upload-list"),
        [this, &server](const RecordedRequest& r) { return imageListUpload(server, r); });
    server.on(QStringLiteral("/api/graphic/start"), [this](const RecordedRequest& r) {
        if (!sessionOf(r))
            return Answer::envelope(QJsonValue::Undefined, 401, kExpiredTokenText);
        return Answer::envelope(QJsonObject {}, 200, QStringLiteral("操作成功"));
    });
}

// Every picture part ("image1", "image2"…) is kept and served; the answer joins their addresses
// with "," and, as the service does for this path, writes its status as a text.
Answer DemoService::imageListUpload(StandInServer& server, const RecordedRequest& request)
{
    if (!sessionOf(request))
        return Answer::envelope(QJsonValue::Undefined, 401, kExpiredTokenText);
    QStringList addresses;
    for (const FormFile& file : request.files) {
        if (!file.name.startsWith(QLatin1String("image")))
            continue;
        if (QImage::fromData(file.data).isNull())
            return Answer::envelope(QJsonValue::Undefined, 400, QStringLiteral("图片格式不正确"));
        addresses << keepPicture(server, file.data, QStringLiteral("chat"));
    }
    if (addresses.isEmpty())
        return Answer::envelope(QJsonValue::Undefined, 400, QStringLiteral("请选择图片"));
    return Answer::json(
        QJsonObject { { QStringLiteral("status"), QStringLiteral("200") }, { QStringLiteral("msg"), QString() },
            { QStringLiteral("data"), QJsonObject { { QStringLiteral("image_href"), addresses.join(u',') } } } });
}

} // namespace standin
