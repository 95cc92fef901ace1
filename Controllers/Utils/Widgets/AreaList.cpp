/*
 * Reads the bundled area JSON and turns one numbered level of it into an ordered list. A resource
 * that does not open or parse gives an empty object, and that an empty list.
 */
#include "Controllers/Utils/Widgets/AreaList.h"

#include <QFile>
#include <QJsonDocument>

namespace AreaList {

QJsonObject load()
{
    QFile f(QStringLiteral(":/area/area.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QList<QPair<QString, QJsonValue>> entriesOf(const QJsonObject& dict)
{
    QList<QPair<QString, QJsonValue>> out;
    // Counting keeps "2" before "10", which string order would not. The first gap or malformed
    // entry ends the list: "0", "1", "3" give two entries.
    for (int i = 0;; ++i) {
        const QJsonValue v = dict.value(QString::number(i));
        if (!v.isObject())
            break;
        const QJsonObject one = v.toObject();
        if (one.size() != 1)
            break;
        out.append({ one.begin().key(), one.begin().value() });
    }
    return out;
}

} // namespace AreaList
