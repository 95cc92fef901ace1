#include "Controllers/Utils/Text/LocalizedStrings.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Read once, on first use from whichever thread asks first (the chat formats its times on a worker).
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> out;
        QFile file(QStringLiteral(":/strings/strings.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString())
                out.insert(it.key(), it.value().toString());
        }
        return out;
    }();
    return texts;
}

} // namespace

QString LocalizedStrings::text(const QString& key)
{
    return table().value(key, key);
}

bool LocalizedStrings::contains(const QString& key)
{
    return table().contains(key);
}
