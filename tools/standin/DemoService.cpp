#include "standin/DemoService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace standin {

DemoService::DemoService()
    : m_accounts(fixture(QStringLiteral("accounts")))
{
}

QJsonObject DemoService::fixture(const QString& name)
{
    QFile f(QStringLiteral(":/fixtures/%1.json").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void DemoService::install(StandInServer&)
{
}

bool DemoService::writeAppConfig(const QString& path, const QString& baseUrl) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QJsonObject app = fixture(QStringLiteral("app_config"));
    QByteArray ini = "[hosts]\napi = " + baseUrl.toUtf8() + "\nsecond = " + baseUrl.toUtf8() + "\n";
    for (auto group = app.begin(); group != app.end(); ++group) {
        ini += "[" + group.key().toUtf8() + "]\n";
        const QJsonObject values = group.value().toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            ini += it.key().toUtf8() + " = " + it.value().toString().toUtf8() + "\n";
    }
    return f.write(ini) == ini.size();
}

} // namespace standin
