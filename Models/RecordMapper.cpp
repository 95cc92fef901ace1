#include "Models/RecordMapper.h"

#include "Models/BaseInfo.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QHash>
#include <QMetaProperty>
#include <QMetaSequence>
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

enum class Kind { Text, Int32, Int64, Double, Bool, StringList, VariantList, VariantMap, Record, RecordList, Other };

// How one property is filled, worked out once per record type: mapping runs for every row of every
// list answer, so nothing here is looked up by name or boxed in a QVariant on the way.
struct Field {
    QByteArray name; // Latin-1: compared against the parsed keys without converting them
    Kind kind = Kind::Other;
    QMetaType type;
    const QMetaObject* owner = nullptr; // the class that declares the property
    int localIndex = 0;
    const QMetaObject* recordMeta = nullptr;
    QMetaType elementType;
    QMetaSequence sequence;
};

struct Plan {
    std::vector<Field> fields;
};

Kind kindOf(const QMetaType type, Field& field)
{
    switch (type.id()) {
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::Int:
        return Kind::Int32;
    case QMetaType::LongLong:
        return Kind::Int64;
    case QMetaType::Double:
        return Kind::Double;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::QStringList:
        return Kind::StringList;
    case QMetaType::QVariantList:
        return Kind::VariantList;
    case QMetaType::QVariantMap:
        return Kind::VariantMap;
    default:
        break;
    }
    if (type.flags() & QMetaType::IsGadget) {
        field.recordMeta = type.metaObject();
        return Kind::Record;
    }
    if (QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>())) {
        QVariant probe(type);
        field.sequence = probe.value<QSequentialIterable>().metaContainer();
        field.elementType = field.sequence.valueMetaType();
        if (field.elementType.flags() & QMetaType::IsGadget) {
            field.recordMeta = field.elementType.metaObject();
            return Kind::RecordList;
        }
    }
    return Kind::Other;
}

const Plan& planFor(const QMetaObject* meta)
{
    // Records are mapped on the GUI thread only.
    static QHash<const QMetaObject*, std::shared_ptr<Plan>> cache;
    if (const auto it = cache.constFind(meta); it != cache.constEnd())
        return **it;
    auto plan = std::make_shared<Plan>();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        Field f;
        f.name = QByteArray(prop.name());
        f.type = prop.metaType();
        f.kind = kindOf(f.type, f);
        const QMetaObject* owner = meta;
        while (owner && i < owner->propertyOffset())
            owner = owner->superClass();
        f.owner = owner;
        f.localIndex = i - owner->propertyOffset();
        if (f.kind != Kind::Other)
            plan->fields.push_back(std::move(f));
    }
    cache.insert(meta, plan);
    return *plan;
}

// Writes a value of the property's exact type straight through the record's static meta-call.
void write(const Field& f, void* gadget, void* value)
{
    int status = -1;
    int flags = 0;
    void* argv[] = {value, nullptr, &status, &flags};
    f.owner->d.static_metacall(reinterpret_cast<QObject*>(gadget), QMetaObject::WriteProperty, f.localIndex, argv);
}

// Leaves a text field as the empty (not null) text. The generated setter skips a write of an equal
// value, and Qt compares a null text equal to an empty one, so the field is first moved off it.
void writeEmptyText(const Field& f, void* gadget)
{
    QString marker(QChar(u'\x1'));
    write(f, gadget, &marker);
    QString empty(QLatin1String(""));
    write(f, gadget, &empty);
}

// False when a nested record cannot be mapped, which fails the whole record.
bool fillField(const Field& f, void* gadget, const QJsonValue& value)
{
    switch (f.kind) {
    case Kind::Text:
        if (std::optional<QString> t = textOf(value))
            write(f, gadget, &*t);
        return true;
    case Kind::Int32: {
        qint32 n = integerOf<qint32>(value);
        write(f, gadget, &n);
        return true;
    }
    case Kind::Int64: {
        qint64 n = integerOf<qint64>(value);
        write(f, gadget, &n);
        return true;
    }
    case Kind::Double: {
        const std::optional<double> d = numberOf(value);
        double n = d && std::isfinite(*d) ? *d : 0.0;
        write(f, gadget, &n);
        return true;
    }
    case Kind::Bool: {
        bool b = numberOf(value).value_or(0) != 0;
        write(f, gadget, &b);
        return true;
    }
    case Kind::StringList: {
        if (!value.isArray())
            return true;
        QStringList list;
        const QJsonArray array = value.toArray();
        list.reserve(array.size());
        for (const QJsonValue& e : array)
            if (auto t = textOf(e))
                list.push_back(*t);
        write(f, gadget, &list);
        return true;
    }
    case Kind::VariantList:
        if (value.isArray()) {
            QVariantList list = value.toArray().toVariantList();
            write(f, gadget, &list);
        }
        return true;
    case Kind::VariantMap:
        if (value.isObject()) {
            QVariantMap map = value.toObject().toVariantMap();
            write(f, gadget, &map);
        }
        return true;
    case Kind::Record: {
        if (!value.isObject())
            return true;
        void* record = f.type.create();
        const bool ok = RecordMapper::fill(record, f.recordMeta, value.toObject());
        if (ok)
            write(f, gadget, record);
        f.type.destroy(record);
        return ok;
    }
    case Kind::RecordList: {
        if (!value.isArray())
            return true;
        QList<QJsonObject> objects;
        collectObjects(value.toArray(), objects);
        void* list = f.type.create();
        void* element = f.elementType.create();
        bool ok = true;
        for (const QJsonObject& o : objects) {
            f.elementType.destruct(element);
            f.elementType.construct(element);
            if (!RecordMapper::fill(element, f.recordMeta, o)) {
                ok = false;
                break;
            }
            f.sequence.addValueAtEnd(list, element);
        }
        if (ok)
            write(f, gadget, list);
        f.elementType.destroy(element);
        f.type.destroy(list);
        return ok;
    }
    case Kind::Other:
        return true;
    }
    return true;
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

bool fill(void* gadget, const QMetaObject* meta, const QJsonObject& json, bool clean)
{
    if (!gadget || !meta)
        return false;
    const Plan& plan = planFor(meta);
    for (const Field& f : plan.fields) {
        const bool cleaned = clean && f.kind == Kind::Text && f.owner == meta;
        const auto it = json.constFind(QLatin1StringView(f.name));
        const QJsonValue value = it == json.constEnd() ? QJsonValue(QJsonValue::Undefined) : *it;
        if (cleaned) {
            std::optional<QString> text = textOf(value);
            if (!text || *text == QLatin1String("null"))
                writeEmptyText(f, gadget);
            else
                write(f, gadget, &*text);
            continue;
        }
        if (value.isNull() || value.isUndefined())
            continue;
        if (!fillField(f, gadget, value))
            return false;
    }
    static_cast<BaseInfo*>(gadget)->setPresent(true);
    return true;
}

void cleanTexts(void* gadget, const QMetaObject* meta)
{
    if (!gadget || !meta)
        return;
    for (const Field& f : planFor(meta).fields) {
        if (f.kind != Kind::Text || f.owner != meta)
            continue;
        QString value;
        int status = -1;
        int flags = 0;
        void* argv[] = {&value, nullptr, &status, &flags};
        f.owner->d.static_metacall(reinterpret_cast<QObject*>(gadget), QMetaObject::ReadProperty, f.localIndex, argv);
        if (value.isNull() || value == QLatin1String("null"))
            writeEmptyText(f, gadget);
    }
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
