#pragma once

#include "Models/Base/BaseInfo.h"

#include <QJsonObject>
#include <QMetaObject>

// Fills any record (a Q_GADGET derived from BaseInfo) from JSON through Qt's meta-object system, and
// writes it back. One mapper for all records: no record has a parser of its own.
namespace RecordMapper {

// Returns false without a record or its class. With `cleanTexts`, the class's own text fields that
// are missing or read "null" are left as empty texts (see cleanTexts below), in the same pass.
bool fill(void* gadget, const QMetaObject* meta, const QJsonObject& json, bool cleanTexts = false);
QJsonObject toJson(const void* gadget, const QMetaObject* meta);

// Missing texts and texts that read "null" become empty texts, in the fields the class itself
// declares (inherited fields and nested records are left as they are).
void cleanTexts(void* gadget, const QMetaObject* meta);

} // namespace RecordMapper
