#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// The area list of the bundle ("area", a property list kept as JSON): provinces under "0", "1", …,
// each a dictionary of one key, the name, over its cities, keyed the same way, each city's name
// over its districts.
namespace AreaList {

QJsonObject load();
// The entries of a level by its keys "0", "1", … in integer order, as (name, contents).
QList<QPair<QString, QJsonValue>> entriesOf(const QJsonObject& dict);

} // namespace AreaList
