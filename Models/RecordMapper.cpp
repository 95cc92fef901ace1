#include "Models/RecordMapper.h"

#include "Models/BaseInfo.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <limits>

namespace {

// The decimal text of a JSON number: whole numbers without a fraction, others in their shortest form.
QString numberText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Reads the number a text begins with, the way the service's clients always have: leading blanks, a
// sign, digits, a fraction and an exponent; whatever follows is ignored; no number gives 0.
double leadingNumber(const QString& text)
{
    const QByteArray s = text.toLatin1();
    qsizetype i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    const qsizetype start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9')
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double d = s.mid(start, i - start).toDouble(&ok);
    return ok ? d : 0;
}

std::optional<double> numberOf(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::String:
        return leadingNumber(v.toString());
    case QJsonValue::Bool:
        return v.toBool() ? 1.0 : 0.0;
    default:
        return std::nullopt;
    }
}

template <class Int>
Int integerOf(const QJsonValue& v)
{
    // Huge or non-finite values are wrong values for an integer field: they leave it at zero.
    constexpr double lowest = double(std::numeric_limits<Int>::min());
    const std::optional<double> d = numberOf(v);
    if (!d || !std::isfinite(*d))
        return 0;
    const double t = std::trunc(*d);
    if (t < lowest || t >= -lowest)
        return 0;
    if (v.isDouble() && t == *d)
        return Int(v.toInteger(qint64(t))); // keeps the digits of integers beyond double precision
    return Int(t);
}

std::optional<QString> textOf(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        // Integers beyond double precision keep their digits.
        if (const qint64 i = v.toInteger(); double(i) == v.toDouble())
            return QString::number(i);
        return numberText(v.toDouble());
    case QJsonValue::Bool:
        return QString::fromLatin1(v.toBool() ? "1" : "0");
    default:
        return std::nullopt;
    }
}

void collectObjects(const QJsonArray& array, QList<QJsonObject>& out)
{
    for (const QJsonValue& e : array) {
        if (e.isObject())
            out.push_back(e.toObject());
        else if (e.isArray())
            collectObjects(e.toArray(), out);
    }
}

bool fillRecordValue(QVariant& target, const QJsonObject& json)
{
    const QMetaObject* mo = target.metaType().metaObject();
    if (!RecordMapper::fill(target.data(), mo, json))
        return false;
    return true;
}

// The value for one property, or an invalid QVariant to leave the property as it is.
// Sets `failed` when a nested record cannot be mapped.
QVariant convert(const QMetaType type, const QJsonValue& value, bool& failed)
{
    if (value.isNull() || value.isUndefined())
        return {};
    switch (type.id()) {
    case QMetaType::QString:
        if (auto t = textOf(value))
            return *t;
        return {};
    case QMetaType::Int:
        return QVariant::fromValue(integerOf<qint32>(value));
    case QMetaType::LongLong:
        return QVariant::fromValue(integerOf<qint64>(value));
    case QMetaType::Double: {
        const std::optional<double> d = numberOf(value);
        return QVariant::fromValue(d && std::isfinite(*d) ? *d : 0.0);
    }
    case QMetaType::Bool: {
        const std::optional<double> d = numberOf(value);
        return QVariant::fromValue(d.value_or(0) != 0);
    }
    case QMetaType::QStringList: {
        if (!value.isArray())
            return {};
        QStringList list;
        for (const QJsonValue& e : value.toArray())
            if (auto t = textOf(e))
                list.push_back(*t);
        return list;
    }
    case QMetaType::QVariantList:
        return value.isArray() ? QVariant(value.toArray().toVariantList()) : QVariant();
    case QMetaType::QVariantMap:
        return value.isObject() ? QVariant(value.toObject().toVariantMap()) : QVariant();
    default:
        break;
    }
    if (type.flags() & QMetaType::IsGadget) {
        if (!value.isObject())
            return {};
        QVariant record(type);
        if (!fillRecordValue(record, value.toObject())) {
            failed = true;
            return {};
        }
        return record;
    }
    if (QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>())) {
        if (!value.isArray())
            return {};
        QVariant list(type);
        QSequentialIterable iterable = list.view<QSequentialIterable>();
        const QMetaType element = iterable.metaContainer().valueMetaType();
        if (!(element.flags() & QMetaType::IsGadget))
            return {};
        QList<QJsonObject> objects;
        collectObjects(value.toArray(), objects);
        for (const QJsonObject& o : objects) {
            QVariant record(element);
            if (!fillRecordValue(record, o)) {
                failed = true;
                return {};
            }
            iterable.addValue(record);
        }
        return list;
    }
    return {};
}

QJsonValue toJsonValue(const QVariant& v)
{
    const QMetaType type = v.metaType();
    switch (type.id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(v.toStringList());
    case QMetaType::QVariantList:
        return QJsonArray::fromVariantList(v.toList());
    case QMetaType::QVariantMap:
        return QJsonObject::fromVariantMap(v.toMap());
    default:
        break;
    }
    if (type.flags() & QMetaType::IsGadget) {
        const auto* record = static_cast<const BaseInfo*>(v.constData());
        if (!record->isPresent())
            return QJsonValue::Undefined;
        return RecordMapper::toJson(v.constData(), type.metaObject());
    }
    if (QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>())) {
        QJsonArray array;
        const QSequentialIterable iterable = v.value<QSequentialIterable>();
        for (const QVariant& element : iterable) {
            const QJsonValue e = toJsonValue(element);
            if (!e.isUndefined())
                array.push_back(e);
        }
        return array;
    }
    return QJsonValue::Undefined;
}

} // namespace

namespace RecordMapper {

bool fill(void* gadget, const QMetaObject* meta, const QJsonObject& json)
{
    if (!gadget || !meta)
        return false;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        const auto it = json.constFind(QLatin1StringView(prop.name()));
        if (it == json.constEnd())
            continue;
        bool failed = false;
        const QVariant value = convert(prop.metaType(), *it, failed);
        if (failed)
            return false;
        if (value.isValid())
            prop.writeOnGadget(gadget, value);
    }
    static_cast<BaseInfo*>(gadget)->setPresent(true);
    return true;
}

QJsonObject toJson(const void* gadget, const QMetaObject* meta)
{
    QJsonObject json;
    if (!gadget || !meta)
        return json;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        const QJsonValue v = toJsonValue(prop.readOnGadget(gadget));
        if (!v.isUndefined())
            json.insert(QLatin1StringView(prop.name()), v);
    }
    return json;
}

} // namespace RecordMapper
