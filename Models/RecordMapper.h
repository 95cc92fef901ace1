#pragma once

#include <QJsonObject>
#include <QMetaObject>

// Fills any record (a Q_GADGET derived from BaseInfo) from JSON through Qt's meta-object system, and
// writes it back. One mapper for all records: no record has a parser of its own.
namespace RecordMapper {

// Returns false when the object cannot be mapped.
bool fill(void* gadget, const QMetaObject* meta, const QJsonObject& json);
QJsonObject toJson(const void* gadget, const QMetaObject* meta);

} // namespace RecordMapper
