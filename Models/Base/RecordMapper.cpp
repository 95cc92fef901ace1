#include "Models/Base/RecordMapper.h"

#include "Models/Base/BaseInfo.h"
#include "Models/Base/JsonNumber.h"

#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QJsonArray>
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
#include <memory>
#include <optional>
#include <vector>

namespace {

using JsonNumber::integerOf;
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

// A value as the text of a text field: texts as they are, numbers in decimal, booleans as 1 or 0.
std::optional<QString> textOf(QJsonValueConstRef v, QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        // Integers beyond double precision keep their digits.
        const double d = v.toDouble();
        if (const qint64 i = v.toInteger(); double(i) == d)
            return integerText(i);
        return numberText(d);
    }
    case QJsonValue::Bool:
        return QString::fromLatin1(v.toBool() ? "1" : "0");
    default:
        return std::nullopt;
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
    // Qt keeps a parsed object's keys sorted, and the objects of one list share their keys, so a key
    // is usually recognised by one comparison where it lies, without making a QString of it.
    struct Seen {
        QCborValue key;
        int field = -1;
    };
    std::vector<Seen> shape;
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
            plan->fields.push_back(std::move(f));
        }
    }
    cache.insert(meta, plan);
    lastMeta = meta;
    lastPlan = plan.get();
    return *plan;
}

// Reads or writes a field with a value of the property's exact type, through the generated static
// meta-call of the class that declares it. The one place that uses Qt's meta-object internals
// (`QMetaObject::d` is private data): QMetaProperty::readOnGadget and writeOnGadget box every value in
// a QVariant and check its type on each call, and through them mapping a list answer cost more than
// Qt's own parse of it. Checked on Qt 6.4.2, where a gadget's static meta-call takes the record's
// address in place of the QObject and, as moc writes it, {value, nullptr, &status, &flags} as its
// arguments; `value` must point to a value of the property's own type.
void metacall(const Field& f, void* gadget, QMetaObject::Call call, void* value)
{
    int status = -1;
    int flags = 0;
    void* argv[] = { value, nullptr, &status, &flags };
    f.owner->d.static_metacall(reinterpret_cast<QObject*>(gadget), call, f.localIndex, argv);
}

void write(const Field& f, void* gadget, void* value)
{
    metacall(f, gadget, QMetaObject::WriteProperty, value);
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

void fillWith(Plan& plan, void* gadget, const QMetaObject* meta, const QJsonObject& json, bool clean);

// A text field the record cleans: what is no text or reads "null" becomes the empty text.
void fillCleanedText(const Field& f, void* gadget, QJsonValueConstRef value, QJsonValue::Type type)
{
    std::optional<QString> text = textOf(value, type);
    if (!text || *text == QLatin1String("null"))
        writeEmptyText(f, gadget);
    else
        write(f, gadget, &*text);
}

// A record or list made for the time of one fill: on the stack when it fits.
class Scratch {
public:
    explicit Scratch(QMetaType type)
        : m_type(type)
    {
        m_ptr = fits() ? m_type.construct(m_local) : m_type.create();
    }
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

// The records of a list field: objects are records, and objects in nested arrays count as elements
// too; other values are left out. Qt's parser limits the nesting, which bounds the recursion.
void addRecords(Field& f, Plan& plan, void* list, Scratch& element, const QJsonArray& array)
{
    for (const QJsonValueConstRef e : array) {
        const QJsonValue::Type type = e.type();
        if (type == QJsonValue::Array) {
            addRecords(f, plan, list, element, QJsonValue(e).toArray());
            continue;
        }
        if (type != QJsonValue::Object)
            continue;
        element.reset();
        fillWith(plan, element.get(), f.recordMeta, QJsonValue(e).toObject(), false);
        f.sequence.addValueAtEnd(list, element.get());
    }
}

// A value of the wrong kind for its field leaves the field as it is.
void fillField(Field& f, void* gadget, QJsonValueConstRef value, QJsonValue::Type type)
{
    switch (f.kind) {
    case Kind::Text:
        if (std::optional<QString> t = textOf(value, type))
            write(f, gadget, &*t);
        return;
    case Kind::Int32: {
        qint32 n = integerOf<qint32>(value);
        write(f, gadget, &n);
        return;
    }
    case Kind::Int64: {
        qint64 n = integerOf<qint64>(value);
        write(f, gadget, &n);
        return;
    }
    case Kind::Double: {
        const std::optional<double> d = numberOf(value);
        double n = d && std::isfinite(*d) ? *d : 0.0;
        write(f, gadget, &n);
        return;
    }
    case Kind::Bool: {
        bool b = numberOf(value).value_or(0) != 0;
        write(f, gadget, &b);
        return;
    }
    case Kind::StringList: {
        if (type != QJsonValue::Array)
            return;
        const QJsonArray array = QJsonValue(value).toArray();
        QStringList list;
        list.reserve(array.size());
        for (const QJsonValueConstRef e : array)
            if (std::optional<QString> t = textOf(e, e.type()))
                list.push_back(std::move(*t));
        write(f, gadget, &list);
        return;
    }
    case Kind::VariantList:
        if (type == QJsonValue::Array) {
            QVariantList list = QJsonValue(value).toArray().toVariantList();
            write(f, gadget, &list);
        }
        return;
    case Kind::VariantMap:
        if (type == QJsonValue::Object) {
            QVariantMap map = QJsonValue(value).toObject().toVariantMap();
            write(f, gadget, &map);
        }
        return;
    case Kind::Record: {
        if (type != QJsonValue::Object)
            return;
        Scratch record(f.type);
        fillWith(f.nestedPlan(), record.get(), f.recordMeta, QJsonValue(value).toObject(), false);
        write(f, gadget, record.get());
        return;
    }
    case Kind::RecordList: {
        if (type != QJsonValue::Array)
            return;
        Scratch list(f.type);
        Scratch element(f.elementType);
        addRecords(f, f.nestedPlan(), list.get(), element, QJsonValue(value).toArray());
        write(f, gadget, list.get());
        return;
    }
    case Kind::Other:
        return;
    }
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

void fillWith(Plan& plan, void* gadget, const QMetaObject* meta, const QJsonObject& json, bool clean)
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
            plan.shape[position] = { QCborValue(key), index };
        }
        if (index < 0)
            continue;
        met[index] = true;
        Field& f = plan.fields[index];
        const QJsonValueConstRef value = it.value();
        const QJsonValue::Type type = value.type();
        if (clean && f.kind == Kind::Text && f.owner == meta)
            fillCleanedText(f, gadget, value, type);
        else if (type != QJsonValue::Null && type != QJsonValue::Undefined)
            fillField(f, gadget, value, type);
    }
    // The cleaned text fields the object did not carry become empty texts.
    if (clean) {
        for (qsizetype i = 0; i < met.size(); ++i) {
            const Field& f = plan.fields[i];
            if (!met[i] && f.kind == Kind::Text && f.owner == meta)
                writeEmptyText(f, gadget);
        }
    }
    static_cast<BaseInfo*>(gadget)->setPresent(true);
}

} // namespace

namespace RecordMapper {

bool fill(void* gadget, const QMetaObject* meta, const QJsonObject& json, bool clean)
{
    if (!gadget || !meta)
        return false;
    fillWith(planFor(meta), gadget, meta, json, clean);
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
        metacall(f, gadget, QMetaObject::ReadProperty, &value);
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
