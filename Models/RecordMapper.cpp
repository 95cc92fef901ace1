#include "Models/RecordMapper.h"

#include "Models/BaseInfo.h"
#include "Models/JsonNumber.h"
#include "Models/JsonTextReader.h"

#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMetaProperty>
#include <QMetaSequence>
#include <QSequentialIterable>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

using JsonNumber::integerOf;
using JsonNumber::leadingNumber;
using JsonNumber::numberOf;


QString latin1Text(const char* first, const char* last)
{
    return QString::fromLatin1(first, qsizetype(last - first));
}

QString integerText(qint64 n)
{
    char buffer[24];
    return latin1Text(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// The decimal text of a JSON number: whole numbers without a fraction, others in their shortest form.
QString numberText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return integerText(qint64(d));
    // Qt writes the shorter of the plain and the exponent form; for a fraction between 1e-3 and 1e15
    // that is the plain one, and its shortest digits are the same whoever computes them: the standard
    // library's conversion is several times cheaper.
    if (const double a = std::fabs(d); a >= 1e-3 && a < 1e15) {
        char buffer[48];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
        if (result.ec == std::errc())
            return latin1Text(buffer, result.ptr);
    }
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

template <class V>
std::optional<QString> textOf(const V& v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        if constexpr (requires { v.plainNumberText(); }) {
            if (std::optional<QString> plain = v.plainNumberText())
                return plain;
        }
        // Integers beyond double precision keep their digits.
        if (const qint64 i = v.toInteger(); double(i) == v.toDouble())
            return integerText(i);
        return numberText(v.toDouble());
    case QJsonValue::Bool:
        return QString::fromLatin1(v.toBool() ? "1" : "0");
    default:
        return std::nullopt;
    }
}

// A value of a parsed object with its type read once: Qt looks the type up anew on every call.
struct Value {
    QJsonValueConstRef ref;
    QJsonValue::Type kind;
    explicit Value(QJsonValueConstRef r) : ref(r), kind(r.type()) {}
    QJsonValue::Type type() const { return kind; }
    bool isArray() const { return kind == QJsonValue::Array; }
    bool isObject() const { return kind == QJsonValue::Object; }
    bool toBool() const { return ref.toBool(); }
    double toDouble() const { return ref.toDouble(); }
    qint64 toInteger(qint64 defaultValue = 0) const { return ref.toInteger(defaultValue); }
    QString toString() const { return ref.toString(); }
    QJsonArray toArray() const { return ref.toArray(); }
    QJsonObject toObject() const { return ref.toObject(); }
};

// A value read from JSON text, answering the same questions as a parsed one.
struct TextValue {
    QJsonValue::Type kind = QJsonValue::Undefined;
    QByteArrayView raw; // a string's bytes between the quotes, or an object's or array's whole text
    bool escaped = false;
    bool ascii = false;
    bool boolean = false;
    jsontext::Number number;

    QJsonValue::Type type() const { return kind; }
    bool isArray() const { return kind == QJsonValue::Array; }
    bool isObject() const { return kind == QJsonValue::Object; }
    bool toBool() const { return boolean; }
    double toDouble() const { return kind == QJsonValue::Double ? number.value() : 0.0; }
    qint64 toInteger(qint64 defaultValue = 0) const
    {
        if (kind != QJsonValue::Double)
            return defaultValue;
        if (number.integer)
            return number.i;
        // As Qt answers for a double: whole values within 64 bits.
        const double d = number.value();
        if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return qint64(d);
        return defaultValue;
    }
    std::optional<QString> plainNumberText() const
    {
        if (kind != QJsonValue::Double || !number.plainLength)
            return std::nullopt;
        return QString::fromLatin1(number.literal.first(number.plainLength));
    }
    QString toString() const { return kind == QJsonValue::String ? jsontext::decode(raw, escaped, ascii) : QString(); }
    // Kinds rarely met in records are handed over to Qt's parser.
    QJsonArray toArray() const { return QJsonDocument::fromJson(raw.toByteArray()).array(); }
    QJsonObject toObject() const { return QJsonDocument::fromJson(raw.toByteArray()).object(); }
};

// Reads the value at the reader, whose first character is `first`.
bool readValue(jsontext::Reader& reader, char first, TextValue& value)
{
    switch (first) {
    case '"':
        value.kind = QJsonValue::String;
        return reader.readString(value.raw, value.escaped, &value.ascii);
    case 't':
        value.kind = QJsonValue::Bool;
        value.boolean = true;
        return reader.readWord("true", 4);
    case 'f':
        value.kind = QJsonValue::Bool;
        return reader.readWord("false", 5);
    case 'n':
        value.kind = QJsonValue::Null;
        return reader.readWord("null", 4);
    case '{':
    case '[': {
        value.kind = first == '{' ? QJsonValue::Object : QJsonValue::Array;
        const char* start = reader.position();
        if (!reader.skipValue())
            return false;
        value.raw = QByteArrayView(start, reader.position() - start);
        return true;
    }
    default:
        value.kind = QJsonValue::Double;
        return reader.readNumber(value.number);
    }
}

enum class Kind { Text, Int32, Int64, Double, Bool, StringList, VariantList, VariantMap, Record, RecordList, Other };

// How one property is filled, worked out once per record type: mapping runs for every row of every
// list answer, so nothing here is looked up by name or boxed in a QVariant on the way.
struct Plan;
Plan& planFor(const QMetaObject* meta);

struct Field {
    QByteArray name; // Latin-1
    Kind kind = Kind::Other;
    QMetaType type;
    const QMetaObject* owner = nullptr; // the class that declares the property
    int localIndex = 0;
    const QMetaObject* recordMeta = nullptr; // a nested record's or a list element's class
    QMetaType elementType;
    QMetaSequence sequence;
    Plan* recordPlan = nullptr; // found on first use: a record may contain its own class

    Plan& nestedPlan()
    {
        if (!recordPlan)
            recordPlan = &planFor(recordMeta);
        return *recordPlan;
    }
};

struct Plan {
    std::vector<Field> fields;
    QHash<QString, int> byName;
    // The keys met at each position of the last object of this type, with the field each one is:
    // objects of one list share their keys, so a key is usually recognised by one in-place comparison.
    struct Seen {
        QCborValue key;
        int field = -1;
    };
    std::vector<Seen> shape;
    // The same for keys read from JSON text, where they are compared byte for byte.
    QHash<QByteArray, int> byLatin1Name;
    std::vector<std::pair<QByteArray, int>> textShape;

    // Reads the key of the member at the reader and answers its field (-1: none); false when the key
    // cannot be read here.
    bool readKey(jsontext::Reader& reader, qsizetype position, int& index)
    {
        if (position < qsizetype(textShape.size()) && reader.consumeKnownKey(textShape[position].first)) {
            index = textShape[position].second;
            return true;
        }
        QByteArrayView key;
        if (!reader.readName(key))
            return false;
        index = byLatin1Name.value(QByteArray::fromRawData(key.data(), key.size()), -1);
        if (position >= qsizetype(textShape.size()))
            textShape.resize(position + 1);
        textShape[position] = {key.toByteArray(), index};
        return true;
    }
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

Plan& planFor(const QMetaObject* meta)
{
    // Records are mapped on the GUI thread only. A list maps one type many times in a row.
    static QHash<const QMetaObject*, std::shared_ptr<Plan>> cache;
    static const QMetaObject* lastMeta = nullptr;
    static Plan* lastPlan = nullptr;
    if (meta == lastMeta)
        return *lastPlan;
    if (const auto it = cache.constFind(meta); it != cache.constEnd()) {
        lastMeta = meta;
        lastPlan = it->get();
        return **it;
    }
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
        if (f.kind != Kind::Other) {
            plan->byName.insert(QString::fromLatin1(f.name), int(plan->fields.size()));
            plan->byLatin1Name.insert(f.name, int(plan->fields.size()));
            plan->fields.push_back(std::move(f));
        }
    }
    cache.insert(meta, plan);
    lastMeta = meta;
    lastPlan = plan.get();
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
    static QString marker(QChar(u'\x1'));
    static QString empty(QLatin1String(""));
    write(f, gadget, &marker);
    write(f, gadget, &empty);
}

// False when a nested record cannot be mapped, which fails the whole record.
bool fillWith(Plan& plan, void* gadget, const QMetaObject* meta, const QJsonObject& json, bool clean);

// A text field the record cleans: what is no text or reads "null" becomes the empty text.
template <class V>
void fillCleanedText(const Field& f, void* gadget, const V& value)
{
    std::optional<QString> text = textOf(value);
    if (!text || *text == QLatin1String("null"))
        writeEmptyText(f, gadget);
    else
        write(f, gadget, &*text);
}

// After the last key: the cleaned text fields the object did not carry become empty texts.
void finish(const Plan& plan, void* gadget, const QMetaObject* meta, const QVarLengthArray<bool, 64>& met, bool clean)
{
    if (clean) {
        for (qsizetype i = 0; i < met.size(); ++i) {
            const Field& f = plan.fields[i];
            if (!met[i] && f.kind == Kind::Text && f.owner == meta)
                writeEmptyText(f, gadget);
        }
    }
    static_cast<BaseInfo*>(gadget)->setPresent(true);
}

// A record or list made for the time of one fill: on the stack when it fits.
class Scratch {
public:
    explicit Scratch(QMetaType type) : m_type(type) { m_ptr = fits() ? m_type.construct(m_local) : m_type.create(); }
    ~Scratch() { fits() ? m_type.destruct(m_ptr) : m_type.destroy(m_ptr); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void* get() const { return m_ptr; }
    void reset()
    {
        m_type.destruct(m_ptr);
        m_type.construct(m_ptr);
    }

private:
    bool fits() const
    {
        return size_t(m_type.sizeOf()) <= sizeof(m_local) && size_t(m_type.alignOf()) <= alignof(std::max_align_t);
    }
    QMetaType m_type;
    void* m_ptr = nullptr;
    alignas(std::max_align_t) std::byte m_local[512];
};

template <class V>
bool fillField(Field& f, void* gadget, const V& value)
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
        for (const auto e : array)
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
        Scratch record(f.type);
        const bool ok = fillWith(f.nestedPlan(), record.get(), f.recordMeta, value.toObject(), false);
        if (ok)
            write(f, gadget, record.get());
        return ok;
    }
    case Kind::RecordList: {
        if (!value.isArray())
            return true;
        Scratch list(f.type);
        Scratch element(f.elementType);
        Plan& plan = f.nestedPlan();
        // Objects in nested arrays count as elements of the list too.
        const auto addAll = [&](const auto& self, const QJsonArray& array) -> bool {
            for (const auto e : array) {
                const QJsonValue::Type type = e.type();
                if (type == QJsonValue::Array) {
                    if (!self(self, e.toArray()))
                        return false;
                    continue;
                }
                if (type != QJsonValue::Object)
                    continue;
                element.reset();
                if (!fillWith(plan, element.get(), f.recordMeta, e.toObject(), false))
                    return false;
                f.sequence.addValueAtEnd(list.get(), element.get());
            }
            return true;
        };
        const bool ok = addAll(addAll, value.toArray());
        if (ok)
            write(f, gadget, list.get());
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

bool fillWith(Plan& plan, void* gadget, const QMetaObject* meta, const QJsonObject& json, bool clean)
{
    QVarLengthArray<bool, 64> met(qsizetype(plan.fields.size()), false);
    // The parsed object's keys, shared with it, for comparing them where they lie.
    const QCborMap keys = QCborMap::fromJsonObject(json);
    auto keyAt = keys.constBegin();
    qsizetype position = 0;
    const auto end = json.constEnd();
    for (auto it = json.constBegin(); it != end; ++it, ++keyAt, ++position) {
        int index = -1;
        if (position < qsizetype(plan.shape.size()) && (*keyAt).first == plan.shape[position].key) {
            index = plan.shape[position].field;
        } else {
            const QString key = it.key();
            index = plan.byName.value(key, -1);
            if (position >= qsizetype(plan.shape.size()))
                plan.shape.resize(position + 1);
            plan.shape[position] = {QCborValue(key), index};
        }
        if (index < 0)
            continue;
        met[index] = true;
        Field& f = plan.fields[index];
        const Value value(*it);
        if (clean && f.kind == Kind::Text && f.owner == meta) {
            fillCleanedText(f, gadget, value);
            continue;
        }
        if (value.kind == QJsonValue::Null || value.kind == QJsonValue::Undefined)
            continue;
        if (!fillField(f, gadget, value))
            return false;
    }
    finish(plan, gadget, meta, met, clean);
    return true;
}

bool fillFromText(Plan& plan, void* gadget, const QMetaObject* meta, jsontext::Reader& reader, bool clean);

// The elements of a list field from text: objects are records, nested arrays are opened.
bool addRecordsFromText(Field& f, void* list, Scratch& element, jsontext::Reader& reader)
{
    const jsontext::Reader::Level level(reader);
    if (!level.allowed() || !reader.consume('['))
        return false;
    if (reader.consume(']'))
        return true;
    do {
        const char c = reader.peek();
        if (c == '{') {
            element.reset();
            if (!fillFromText(f.nestedPlan(), element.get(), f.recordMeta, reader, false))
                return false;
            f.sequence.addValueAtEnd(list, element.get());
        } else if (c == '[') {
            if (!addRecordsFromText(f, list, element, reader))
                return false;
        } else if (!reader.skipValue()) {
            return false;
        }
    } while (reader.consume(','));
    return reader.consume(']');
}

// Fills a record from the object at the reader, as fillWith fills it from the parsed object. False
// when the text holds something this reader leaves to Qt (a repeated key, an escaped key, a loose
// number): the record is then incomplete and the caller maps the parsed object instead.
bool fillFromText(Plan& plan, void* gadget, const QMetaObject* meta, jsontext::Reader& reader, bool clean)
{
    const jsontext::Reader::Level level(reader);
    if (!level.allowed() || !reader.consume('{'))
        return false;
    QVarLengthArray<bool, 64> met(qsizetype(plan.fields.size()), false);
    if (!reader.consume('}')) {
        qsizetype position = 0;
        do {
            int index = -1;
            if (!plan.readKey(reader, position++, index))
                return false;
            if (index < 0) {
                if (!reader.skipValue())
                    return false;
                continue;
            }
            if (met[index])
                return false; // Qt keeps the last of repeated keys
            met[index] = true;
            Field& f = plan.fields[index];
            const char next = reader.peek();
            if (f.kind == Kind::Record && next == '{') {
                Scratch record(f.type);
                if (!fillFromText(f.nestedPlan(), record.get(), f.recordMeta, reader, false))
                    return false;
                write(f, gadget, record.get());
                continue;
            }
            if (f.kind == Kind::RecordList && next == '[') {
                Scratch list(f.type);
                Scratch element(f.elementType);
                if (!addRecordsFromText(f, list.get(), element, reader))
                    return false;
                write(f, gadget, list.get());
                continue;
            }
            TextValue value;
            if (!readValue(reader, next, value))
                return false;
            if (clean && f.kind == Kind::Text && f.owner == meta) {
                // "null" is seen in the text before any string is made of it.
                if (value.kind == QJsonValue::String && !value.escaped && value.raw == "null") {
                    writeEmptyText(f, gadget);
                    continue;
                }
                fillCleanedText(f, gadget, value);
                continue;
            }
            if (value.kind == QJsonValue::Null)
                continue;
            if (!fillField(f, gadget, value))
                return false;
        } while (reader.consume(','));
        if (!reader.consume('}'))
            return false;
    }
    finish(plan, gadget, meta, met, clean);
    return true;
}

// The records of the array at the reader; `parsed` is the same array from Qt's parse, for the
// elements the text reader leaves to it.
std::optional<RecordList> listFromText(jsontext::Reader& reader, const QJsonArray& parsed, const RecordClass* cls)
{
    RecordList list;
    list.reserve(parsed.size());
    if (!reader.consume('['))
        return std::nullopt;
    qsizetype index = 0;
    if (!reader.consume(']')) {
        do {
            if (reader.peek() != '{') {
                // Only objects are records.
                if (!reader.skipValue())
                    return std::nullopt;
                ++index;
                continue;
            }
            BaseInfoPtr record = cls->make();
            const QMetaObject* meta = record->meta();
            const char* start = reader.position();
            if (!fillFromText(planFor(meta), record.get(), meta, reader, true)) {
                reader.rewind(start);
                if (!reader.skipValue() || index >= parsed.size())
                    return std::nullopt;
                record = cls->make();
                if (!RecordMapper::fill(record.get(), meta, parsed.at(index).toObject(), true))
                    record.reset();
            }
            if (record)
                list.push_back(std::move(record));
            ++index;
        } while (reader.consume(','));
        if (!reader.consume(']'))
            return std::nullopt;
    }
    // The text must be the one Qt parsed.
    if (index != parsed.size())
        return std::nullopt;
    return list;
}

} // namespace

namespace RecordMapper {

std::optional<RecordList> listFromAnswerText(QByteArrayView answer, QLatin1StringView key, const QJsonArray& parsed,
                                             const RecordClass* cls)
{
    if (!cls || answer.isEmpty())
        return std::nullopt;
    jsontext::Reader reader(answer);
    if (!reader.consume('{'))
        return std::nullopt;
    std::optional<RecordList> list;
    if (reader.consume('}'))
        return std::nullopt;
    do {
        QByteArrayView name;
        if (!reader.readName(name))
            return std::nullopt;
        if (name != QByteArrayView(key.data(), key.size())) {
            if (!reader.skipValue())
                return std::nullopt;
            continue;
        }
        if (list) // Qt keeps the last of repeated keys
            return std::nullopt;
        list = listFromText(reader, parsed, cls);
        if (!list)
            return std::nullopt;
    } while (reader.consume(','));
    if (!reader.consume('}'))
        return std::nullopt;
    return list;
}

bool fill(void* gadget, const QMetaObject* meta, const QJsonObject& json, bool clean)
{
    if (!gadget || !meta)
        return false;
    return fillWith(planFor(meta), gadget, meta, json, clean);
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
