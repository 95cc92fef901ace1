#pragma once

#include "Models/BaseInfo.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QMetaObject>
#include <optional>

// Fills any record (a Q_GADGET derived from BaseInfo) from JSON through Qt's meta-object system, and
// writes it back. One mapper for all records: no record has a parser of its own.
namespace RecordMapper {

// Returns false when the object cannot be mapped. With `cleanTexts`, the class's own text fields that
// are missing or read "null" are left as empty texts (see cleanTexts below), in the same pass.
bool fill(void* gadget, const QMetaObject* meta, const QJsonObject& json, bool cleanTexts = false);
QJsonObject toJson(const void* gadget, const QMetaObject* meta);

// Missing texts and texts that read "null" become empty texts, in the fields the class itself
// declares (inherited fields and nested records are left as they are).
void cleanTexts(void* gadget, const QMetaObject* meta);

// The records of the array under `key` in the JSON object written in `answer`, read from the text
// itself: the same records as mapping `parsed` (that array as Qt parsed it from the same text), at a
// fraction of the cost, because no parsed value is looked up or copied. Elements the text reader
// leaves to Qt are mapped from `parsed`; nothing when the text does not hold the array as expected.
std::optional<RecordList> listFromAnswerText(QByteArrayView answer, QLatin1StringView key, const QJsonArray& parsed,
                                             const RecordClass* cls);

} // namespace RecordMapper
