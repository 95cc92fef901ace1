// List answers mapped from Qt's parsed document, the way the request layer maps them: numbers of every
// spelling, null texts, cleaning, nested records and lists, wrong kinds, rows of differing shapes and
// nesting at Qt's limit.
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Base/BaseInfo.h"
#include "Models/Base/QRVModelCleanNil.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Clinic/DivideModel.h"
#include "Models/Contacts/FriendRequestListModel.h"
#include "Models/Orders/DiagnosisListModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Network/BaseRequest.h"
#include "support/Harness.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <gtest/gtest.h>
#include <random>

namespace {

// A small record nested in `TestRow`, once by value and once in a list. Since these gadgets are
// declared in a .cpp file, their meta-objects come from the .moc included at the end; without that
// include the test does not link.
class TestItem final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(TestItem)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double price MEMBER price)
public:
    // The initial values are what a record keeps for a missing key, so `{}` reads as id 0.
    qint64 id = 0;
    QString name;
    double price = 0;
};

// A row with a field of every kind the mapper knows.
class TestRow final : public BaseInfo {
    // Property names are the JSON keys, matched by exact case: `title` fills the field and `Title`
    // does not. A renamed property needs the same change in the JSON of the tests.
    Q_GADGET
    QRV_RECORD(TestRow)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(qint64 big MEMBER big)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(QStringList tags MEMBER tags)
    Q_PROPERTY(QVariantList extra MEMBER extra)
    Q_PROPERTY(QVariantMap attrs MEMBER attrs)
    Q_PROPERTY(TestItem item MEMBER item)
    Q_PROPERTY(QList<TestItem> items MEMBER items)
public:
    // Two texts, so one row can hold a null and the word "null" side by side.
    QString title, note;
    // `count` is 32 bits wide and `big` 64, so one number can fit the second and overflow the
    // first.
    int count = 0;
    qint64 big = 0;
    double amount = 0;
    bool flag = false;
    QStringList tags;
    QVariantList extra;
    QVariantMap attrs;
    // Held by value, so it exists even when the row has no such key; `isPresent` tells whether an
    // object was mapped into it.
    TestItem item;
    QList<TestItem> items;
};

// A record with an inherited text field: only a class's own texts are cleaned.
class TestBaseRow : public BaseInfo {
    Q_GADGET
    QRV_RECORD(TestBaseRow)
    Q_PROPERTY(QString inherited MEMBER inherited)
public:
    QString inherited;
};

// One text of its own beside an inherited one, so a single record shows both the cleaned and the
// untouched case. An empty row gives a null `inherited` but an empty `own`.
class TestDerivedRow final : public TestBaseRow {
    Q_GADGET
    QRV_RECORD(TestDerivedRow)
    Q_PROPERTY(QString own MEMBER own)
public:
    QString own;
};

// Everything a record holds, written out so that two records compare field for field, with a null
// text told apart from an empty one and doubles to their last bit.
QString dump(const void* gadget, const QMetaObject* meta)
{
    // The pointer arrives untyped, so every gadget passed in has to be a `BaseInfo` with that base
    // at its very address. A wrong type would not be caught by the compiler.
    QString out = static_cast<const BaseInfo*>(gadget)->isPresent() ? "{" : "absent{";
    // Counts from 0 and so includes the properties of base classes, which puts `inherited` in the
    // dump of a `TestDerivedRow`.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QVariant v = p.readOnGadget(gadget);
        out += QLatin1String(p.name()) + '=';
        const QMetaType type = v.metaType();
        // The order of these branches matters. String lists and variant lists can also be viewed
        // as sequences, but their elements have no meta-object of a gadget to recurse with, so
        // they are written as JSON before the general sequence branch is reached. For doubles, 17
        // significant digits are enough to tell any two different values apart.
        if (type.id() == QMetaType::QString)
            out += v.toString().isNull() ? QStringLiteral("<null>") : '"' + v.toString() + '"';
        else if (type.id() == QMetaType::Double)
            out += QString::number(v.toDouble(), 'g', 17);
        else if (type.flags() & QMetaType::IsGadget)
            out += dump(v.constData(), type.metaObject());
        else if (type.id() == QMetaType::QStringList || type.id() == QMetaType::QVariantList
            || type.id() == QMetaType::QVariantMap)
            out += QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
        else if (QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>())) {
            // What gets here is a list of records, such as `items`. Each element is dumped with
            // its own meta-object and ends in a comma, so lists of different length give different
            // texts.
            out += '[';
            for (const QVariant& e : v.value<QSequentialIterable>())
                out += dump(e.constData(), e.metaType().metaObject()) + ',';
            out += ']';
        } else
            out += v.toString();
        out += ';';
    }
    return out + '}';
}

// Takes the meta-object from each record, since the list holds base pointers and `BaseInfo` alone
// would not lead to the fields of the row class.
QStringList dumpAll(const RecordList& list)
{
    QStringList out;
    for (const BaseInfoPtr& r : list)
        out << dump(r.get(), r->meta());
    return out;
}

// The records of the answer's `data`, mapped as the request layer maps a list.
RecordList mapList(const QByteArray& answer, const RecordClass* cls = RecordClass::of<TestRow>())
{
    // A parse error is reported but does not stop the helper. `toArray` gives an empty array when
    // `data` is missing or is no array, so such an answer maps to an empty list.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << answer.toStdString();
    return BaseInfo::getListByJSONModel(doc.object().value("data").toArray(), cls);
}

QList<std::shared_ptr<TestRow>> rows(const QByteArray& answer)
{
    return records_cast<TestRow>(mapList(answer));
}

// Maps one object as a list of one. Should the mapping give no record, the failure is recorded and
// an empty row returned, so callers can read fields without a null check.
std::shared_ptr<TestRow> row(const QByteArray& object)
{
    const auto list = rows("{\"data\":[" + object + "]}");
    EXPECT_EQ(list.size(), 1) << object.toStdString();
    return list.value(0, std::make_shared<TestRow>());
}

// Two tables: the first puts each spelling into a text field, the second puts one value into four
// fields of different types at once. The spellings are pasted into the JSON as they stand, so the
// parser sees 1.0 and 1e2 and not a number already normalised by C++.
TEST(ListMapping, NumbersOfEverySpellingIntoEveryKindOfField)
{
    // Into a text: integers as integers (beyond double precision too), other numbers in Qt's shortest
    // form, the shorter of the plain and the exponent one.
    const QList<std::pair<const char*, const char*>> texts = {
        { "1.0", "1" },
        { "1e2", "100" },
        { "-0", "0" },
        { "9007199254740993", "9007199254740993" },
        { "9223372036854775807", "9223372036854775807" },
        { "-9223372036854775808", "-9223372036854775808" },
        { "9223372036854775808", "9223372036854776000" },
        { "123456789012345678901234567890", "1.2345678901234568e+29" },
        { "0.001", "0.001" },
        { "0.0005", "5e-04" },
        { "1E-3", "0.001" },
        { "1.50", "1.5" },
        { "39.908823", "39.908823" },
        { "-116.39747000", "-116.39747" },
        { "0.30000000000000004", "0.30000000000000004" },
        // The shortest text that reads back as the same double: not always the server's own spelling.
        { "9.377835337406812", "9.377835337406813" },
        { "8.548659716638049", "8.54865971663805" },
        { "true", "1" },
        { "false", "0" },
        { "\"12.50\"", "12.50" },
    };
    // 9007199254740993 is 2^53 + 1, which no double can hold, so its exact text shows that the
    // integer did not pass through one. 9223372036854775808 is one above the largest qint64,
    // becomes a double and loses its last digits.
    for (const auto& [json, text] : texts)
        EXPECT_EQ(row(QByteArray("{\"title\":") + json + "}")->title, QString::fromUtf8(text)) << json;

    // Into integers and doubles: numbers truncated toward zero, texts by their leading number, booleans
    // as 1 or 0; what does not fit the field gives 0.
    struct Case {
        // The literal, followed by what each of the four field types makes of it.
        const char* json;
        int count;
        qint64 big;
        double amount;
        bool flag;
    };
    // 2147483648 is one above the largest int: `count` falls to 0 instead of wrapping, while `big`
    // and `amount` keep it. In "-.5e1x" the leading number is -.5e1, so -5 results. "1e999" is too
    // large for a double and gives 0 throughout. 0.5 truncates to 0 in the integers yet sets
    // `flag`, which therefore looks at the number before truncation. The smallest int is written
    // as -2147483647 - 1 because 2147483648 itself is no int literal.
    const Case numbers[] = {
        { "12", 12, 12, 12, true },
        { "-7.9", -7, -7, -7.9, true },
        { "\"12.5kg\"", 12, 12, 12.5, true },
        { "\"-.5e1x\"", -5, -5, -5, true },
        { "\" +3\"", 3, 3, 3, true },
        { "\"0\"", 0, 0, 0, false },
        { "\"abc\"", 0, 0, 0, false },
        { "\"1e999\"", 0, 0, 0, false },
        { "true", 1, 1, 1, true },
        { "false", 0, 0, 0, false },
        { "0.5", 0, 0, 0.5, true },
        { "2147483647", 2147483647, 2147483647, 2147483647, true },
        { "2147483648", 0, Q_INT64_C(2147483648), 2147483648.0, true },
        { "-2147483648", -2147483647 - 1, Q_INT64_C(-2147483648), -2147483648.0, true },
        { "3000000000", 0, Q_INT64_C(3000000000), 3e9, true },
        { "9007199254740993", 0, Q_INT64_C(9007199254740993), 9007199254740992.0, true },
        // A text goes through a double: its digits beyond double precision are gone.
        { "\"9007199254740993\"", 0, Q_INT64_C(9007199254740992), 9007199254740992.0, true },
        { "-9223372036854775808", 0, std::numeric_limits<qint64>::min(), -9223372036854775808.0, true },
        { "9223372036854775807", 0, std::numeric_limits<qint64>::max(), 9223372036854775807.0, true },
        { "1.5e300", 0, 0, 1.5e300, true },
        { "1E-3", 0, 0, 0.001, true },
    };
    for (const Case& c : numbers) {
        SCOPED_TRACE(c.json);
        const QByteArray v(c.json);
        const auto r = row("{\"count\":" + v + ",\"big\":" + v + ",\"amount\":" + v + ",\"flag\":" + v + "}");
        EXPECT_EQ(r->count, c.count);
        EXPECT_EQ(r->big, c.big);
        // Allows a few units in the last place; the integer fields are compared exactly.
        EXPECT_DOUBLE_EQ(r->amount, c.amount);
        EXPECT_EQ(r->flag, c.flag);
    }
}

// A null text and an empty one compare equal in Qt, so the tests for cleaning ask `isNull`
// separately.
TEST(ListMapping, TextsAreDecodedAndCleanedInTheRowsOwnFieldsOnly)
{
    const auto list = rows(R"({"data":[
        {"title":"\u4e2d\u6587 \ud83d\ude00 \/ \" \\ \b\f\n\r\t","note":"null"},
        {"title":null,"note":"NULL"},
        {"title":"中文 \"quoted\" back\\slash","item":{"name":"null"},"items":[{"id":1}]},
        {"item":{"id":2,"name":null}}]})");
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0]->title, QString::fromUtf8("中文 😀 / \" \\ \b\f\n\r\t"));
    // JSON null, a missing text and the text "null" are empty texts, not null ones; "NULL" stays.
    for (const QString& empty : { list[0]->note, list[1]->title, list[2]->note, list[3]->title }) {
        // Both checks are needed: `isEmpty` holds for a null text as well, and only `isNull` shows
        // whether the field was cleaned.
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_FALSE(empty.isNull());
    }
    EXPECT_EQ(list[1]->note, "NULL");
    EXPECT_EQ(list[2]->title, "中文 \"quoted\" back\\slash");
    // Nested records are not cleaned.
    EXPECT_EQ(list[2]->item.name, "null");
    ASSERT_EQ(list[2]->items.size(), 1);
    // The key is missing here and the value is JSON null in the next check; in a nested record
    // both leave the text null.
    EXPECT_TRUE(list[2]->items[0].name.isNull());
    EXPECT_TRUE(list[3]->item.name.isNull());
    // An object with nothing but a null name still counts as present, whereas a row without the
    // key leaves the record absent.
    EXPECT_TRUE(list[3]->item.isPresent());
    EXPECT_FALSE(list[1]->item.isPresent());

    // Inherited texts are left as they are, in one pass and when a record is cleaned afterwards.
    const auto derived = records_cast<TestDerivedRow>(
        mapList(R"({"data":[{"inherited":"null"},{}]})", RecordClass::of<TestDerivedRow>()));
    ASSERT_EQ(derived.size(), 2);
    EXPECT_EQ(derived[0]->inherited, "null");
    EXPECT_TRUE(derived[1]->inherited.isNull());
    EXPECT_FALSE(derived[1]->own.isNull());
    // The same rule for a record filled by hand and cleaned in a separate call: the word "null" is
    // emptied in the class's own text and kept in the inherited one.
    TestDerivedRow later;
    later.own = "null";
    later.inherited = "null";
    QRVModelCleanNil::cleanModel(later);
    EXPECT_EQ(later.own, "");
    EXPECT_EQ(later.inherited, "null");
    // A null text has to turn into an empty one as well, which the comparison with "" above could
    // not have shown.
    later.own = QString();
    QRVModelCleanNil::cleanModel(later);
    EXPECT_FALSE(later.own.isNull());
}

TEST(ListMapping, WrongKindsNestedListsAndNonObjectElements)
{
    // Uneven spacing and line breaks are part of the input. The first object mixes fitting and odd
    // values, the second gives the fields it names a wrong kind, and the third is empty.
    const auto list
        = rows(" \r\n{ \"status\" : 200 , \"data\" : [ 1, \"x\", null, [ {\"title\":\"in array\"} ],\n"
               "  { \"item\" : { \"id\" : \"7\" , \"name\" : 5 , \"other\" : { \"a\" : [ \"]\" ] } } ,\n"
               "    \"items\" : [ { \"id\" : 1 } , [ { \"id\" : 2 } , 3 ] , \"x\" , { } ] ,\n"
               "    \"tags\" : [ \"a\" , 1 , 2.5 , true , null , { } , [ ] ] ,\n"
               "    \"extra\" : [ 1 , \"b\" , { \"c\" : null } ] ,\n"
               "    \"attrs\" : { \"k\" : [ 1 ] } , \"unknown\" : { \"title\" : \"not mine\" } } ,\n"
               "  { \"item\" : [ ] , \"items\" : { } , \"tags\" : \"a\" , \"extra\" : { } , \"attrs\" : [ ] ,"
               "    \"title\" : { } , \"note\" : [ \"n\" ] , \"count\" : [ 1 ] , \"amount\" : { } } ,\n"
               "  { } ] , \"msg\" : \"ok\" }\t");
    // A list answer keeps its object elements only: a nested array is not opened.
    ASSERT_EQ(list.size(), 3);

    const TestRow& full = *list[0];
    EXPECT_TRUE(full.item.isPresent());
    // Kinds convert inside a nested record too: the text "7" becomes a number and the number 5 a
    // text. Its unknown key `other`, with a bracket inside a string, is passed over.
    EXPECT_EQ(full.item.id, 7);
    EXPECT_EQ(full.item.name, "5");
    // A list field opens nested arrays and leaves out what is no object.
    ASSERT_EQ(full.items.size(), 3);
    // Of the input, { id 1 } comes first, { id 2 } is lifted out of the inner array, 3 and "x" are
    // dropped, and { } stays as a present record with id 0.
    EXPECT_EQ(full.items[0].id, 1);
    EXPECT_EQ(full.items[1].id, 2);
    EXPECT_EQ(full.items[2].id, 0);
    EXPECT_TRUE(full.items[2].isPresent());
    // Scalars become texts, with true as "1"; null, the object and the array leave no entry, so
    // seven elements give four.
    EXPECT_EQ(full.tags, QStringList({ "a", "1", "2.5", "1" }));
    // Compared as JSON, so the null inside the object and the kinds of the values have to survive,
    // not just their texts.
    EXPECT_EQ(QJsonArray::fromVariantList(full.extra), QJsonDocument::fromJson(R"([1,"b",{"c":null}])").array());
    EXPECT_EQ(QJsonObject::fromVariantMap(full.attrs), QJsonDocument::fromJson(R"({"k":[1]})").object());
    // The only `title` in this object sits inside `unknown`, so it must not reach the row's own
    // field.
    EXPECT_EQ(full.title, "");

    const TestRow& wrong = *list[1];
    // An empty array is no object, so the item stays absent. Likewise a lone "a" below does not
    // become a list of one tag.
    EXPECT_FALSE(wrong.item.isPresent());
    EXPECT_TRUE(wrong.items.isEmpty());
    EXPECT_TRUE(wrong.tags.isEmpty());
    EXPECT_TRUE(wrong.extra.isEmpty());
    EXPECT_TRUE(wrong.attrs.isEmpty());
    EXPECT_EQ(wrong.count, 0);
    EXPECT_EQ(wrong.amount, 0);
    for (const QString& text : { wrong.title, wrong.note }) {
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(text.isNull());
    }

    // An empty object and one with only a null title have to give identical records. The dump also
    // covers the nested item and the lists, which single checks could miss.
    EXPECT_EQ(dump(list[2].get(), list[2]->meta()), dump(row("{\"title\":null}").get(), &TestRow::staticMetaObject));
    // An object under `data` is not taken as a list of one.
    EXPECT_TRUE(rows(R"({"data":{"title":"an object"}})").isEmpty());
}

TEST(ListMapping, KeysAreThoseQtReads)
{
    // Escaped keys are the same names; of a repeated key the last value counts, as Qt keeps it.
    const auto list = rows(R"({"data":[{"ti\u0074le":"a","note":"n","note":"m"},{"item":{"id":1,"id":2}},
        {"items":[{"name":"x","name":"y"}]}]})");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0]->title, "a");
    EXPECT_EQ(list[0]->note, "m");
    EXPECT_EQ(list[1]->item.id, 2);
    ASSERT_EQ(list[2]->items.size(), 1);
    EXPECT_EQ(list[2]->items[0].name, "y");

    const auto escapedList = rows(R"({"d\u0061ta":[{"title":"a"}]})");
    ASSERT_EQ(escapedList.size(), 1);
    EXPECT_EQ(escapedList[0]->title, "a");
    // The second array replaces the first and is not appended to it: the result is "b" and an
    // empty row, with no "a".
    const auto repeatedList = rows(R"({"data":[{"title":"a"}],"data":[{"title":"b"},{}]})");
    ASSERT_EQ(repeatedList.size(), 2);
    EXPECT_EQ(repeatedList[0]->title, "b");
}

TEST(ListMapping, RowsOfDifferingShapesMapAsEachAlone)
{
    // Rows whose keys differ from the row before: no value lands in the field of a neighbour's key.
    const auto list = rows(R"({"data":[{"amount":1,"count":2,"title":"a"},{"count":3,"title":"b"},
        {"amount":4,"other":5,"title":"c"},{"amount":6,"count":7,"title":"d"},{"Title":"e","amount":8}]})");
    ASSERT_EQ(list.size(), 5);
    // The second row has no amount and must give 0, not the 1 of the row before. The third has
    // `other` where `count` might be expected and must leave `count` at 0. The last spells `Title`
    // with a capital, which matches no field.
    const struct {
        double amount;
        int count;
        const char* title;
    } expected[] = { { 1, 2, "a" }, { 0, 3, "b" }, { 4, 0, "c" }, { 6, 7, "d" }, { 8, 0, "" } };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->amount, expected[i].amount);
        EXPECT_EQ(list[i]->count, expected[i].count);
        EXPECT_EQ(list[i]->title, expected[i].title);
    }
}

// Random rows: random keys in random order, values of random kinds and spellings.
class AnswerWriter {
public:
    // The same seed gives the same rows on each run, so a failure can be repeated.
    explicit AnswerWriter(unsigned seed)
        : m_random(seed)
    {
    }

    // One to six objects. `other` is no field of `TestRow`, so unknown keys turn up among the
    // known ones.
    QList<QByteArray> rows()
    {
        QList<QByteArray> out;
        const int n = 1 + pick(6);
        for (int i = 0; i < n; ++i)
            out << row({ "title", "note", "count", "big", "amount", "flag", "tags", "extra", "attrs", "item", "items",
                           "other" },
                0);
        return out;
    }

private:
    // Gives 0 to n - 1; n has to be above 0. The plain remainder keeps the sequence the same with
    // every standard library, which the distribution classes do not promise.
    int pick(int n) { return int(m_random() % unsigned(n)); }

    // Keys are drawn with replacement, so one may occur twice and the last value then counts. With
    // twelve keys a row has 0 to 13 members, which makes empty rows and repeated keys both
    // possible.
    QByteArray row(const QList<QByteArray>& keys, int depth)
    {
        QByteArray out = "{";
        const int members = pick(int(keys.size()) + 2);
        for (int i = 0; i < members; ++i) {
            const QByteArray& key = keys[pick(int(keys.size()))];
            out += (i ? ",\"" : "\"") + key + "\":";
            // Half the time `item` gets an object with matching keys, otherwise a value of any
            // kind, so fitting and wrong input both occur often.
            if (key == "item" && pick(2))
                out += row({ "id", "name", "price", "other" }, depth + 1);
            else if (key == "items" && pick(2)) {
                out += '[';
                const int n = pick(4);
                // Four elements in five are objects; the fifth may be anything, including a nested
                // array that the list field has to open.
                for (int k = 0; k < n; ++k)
                    out += (k ? "," : "") + (pick(5) ? row({ "id", "name", "price" }, depth + 1) : value(depth + 1));
                out += ']';
            } else {
                out += value(depth + 1);
            }
        }
        return out + '}';
    }

    QByteArray value(int depth)
    {
        // From depth 3 on only the three scalar cases can be drawn, which ends the recursion. A
        // row's values start at depth 1, so a container in a container is still possible, but what
        // lies inside that is scalar.
        switch (pick(depth > 2 ? 3 : 5)) {
        case 0: {
            // The bound in each `pick` has to match the length of its array: a larger one reads
            // past the end, a smaller one leaves the last spellings undrawn.
            static const char* texts[] = { "\"a\"", "\"null\"", "\"12.5kg\"", "\"\"", "\"中\\u6587\"", "\" -3\"" };
            return texts[pick(6)];
        }
        case 1: {
            static const char* numbers[] = { "0", "-0", "12", "-7.9", "1e2", "0.0005", "9007199254740993",
                "9223372036854775808", "3000000000", "39.908823" };
            return numbers[pick(10)];
        }
        case 2: {
            static const char* words[] = { "true", "false", "null" };
            return words[pick(3)];
        }
        case 3: {
            QByteArray out = "[";
            const int n = pick(4);
            for (int k = 0; k < n; ++k)
                out += (k ? "," : "") + value(depth + 1);
            return out + ']';
        }
        default:
            // The depth is passed on unchanged because `row` adds one itself for its values.
            return row({ "id", "name", "a", "b" }, depth);
        }
    }

    // Each draw advances it, so adding or moving a single `pick` changes all the rows that follow.
    std::mt19937 m_random;
};

TEST(ListMapping, RandomRowsMapAsEachAlone)
{
    // A row's record does not depend on the rows mapped before it.
    AnswerWriter writer(20261217);
    for (int i = 0; i < 300; ++i) {
        const QList<QByteArray> objects = writer.rows();
        const QStringList together = dumpAll(mapList("{\"data\":[" + objects.join(',') + "]}"));
        QStringList alone;
        // The single rows are mapped from last to first, so anything carried over from an earlier
        // row would come from a different neighbour than in the joint list. `prepend` restores the
        // order for the comparison.
        for (auto it = objects.crbegin(); it != objects.crend(); ++it)
            alone.prepend(dumpAll(mapList("{\"data\":[" + *it + "]}")).value(0));
        // Stops at the first difference and prints the objects of that round, which can be pasted
        // into a test of their own.
        ASSERT_EQ(together.join('\n').toStdString(), alone.join('\n').toStdString()) << objects.join(',').constData();
    }
}

// Nested arrays around an item, `depth` levels of JSON nesting in all.
QByteArray nestedAnswer(int depth)
{
    // `depth` has to be at least 5. For 1024 this gives 1019 extra arrays, and 1019 + 5 is 1024.
    const int arrays = depth - 5; // the answer, `data`, the row, the item list's own level and the item
    return "{\"data\":[{\"items\":[" + QByteArray(arrays, '[') + "{\"id\":9}" + QByteArray(arrays, ']') + "]}]}";
}

TEST(ListMapping, NestingUpToQtsLimitMapsAndBeyondItIsRefused)
{
    // Qt's parser bounds the nesting, and with it the mapper's recursion through nested arrays.
    QJsonParseError error;
    // Parsed once just for the error, so a refusal by the parser is not mistaken for a fault of
    // the mapper.
    QJsonDocument::fromJson(nestedAnswer(1024), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const auto deep = rows(nestedAnswer(1024));
    ASSERT_EQ(deep.size(), 1);
    ASSERT_EQ(deep[0]->items.size(), 1);
    // The item is found through all 1019 arrays and still counts as a single element of the list.
    EXPECT_EQ(deep[0]->items[0].id, 9);

    // One level more is refused by the parser, so the mapper is not tried with it.
    QJsonDocument::fromJson(nestedAnswer(1025), &error);
    EXPECT_EQ(error.error, QJsonParseError::DeepNesting);
}

// Adds the running application and its server to the tests that send real requests; the mapping
// tests above need neither.
class ListAnswerTest : public harness::AppTest { };

// Although the server does answer, the caller sees status 0 and an error, with neither a list nor
// an answer. The callback still has to run, or a page would wait for ever.
TEST_F(ListAnswerTest, TooDeepAnAnswerIsATransportFailure)
{
    server().on("/api/deep", standin::Answer::raw(nestedAnswer(200000), "application/json"));
    const harness::RequestOutcome o = harness::sendRequest("/api/deep", {}, RecordClass::of<TestRow>());
    ASSERT_TRUE(o.called);
    EXPECT_EQ(o.status, 0);
    ASSERT_TRUE(o.result);
    EXPECT_TRUE(o.result->error.has_value());
    EXPECT_FALSE(o.list || o.answer);
}

// The directory is a string macro joined to the path at compile time. Trimming lets the caller
// tell an object from an array by the first byte. A missing file is recorded as a failure and
// gives an empty result.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(QUORDOCTOR_TEST_DATA "/records/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().trimmed();
}

// Each fixture is mapped twice, once through a real request and once directly by `mapList`, and
// both results are compared field by field.
TEST_F(ListAnswerTest, EveryRecordFixtureArrivesThroughTheRequestAsMappedFromItsDocument)
{
    const QList<std::pair<const char*, const RecordClass*>> cases = {
        { "doctor.json", RecordClass::of<DoctorInfoModel>() },
        { "manager.json", RecordClass::of<ManagerinfoModel>() },
        { "identity_images.json", RecordClass::of<GetIdentityImageModel>() },
        { "clinics.json", RecordClass::of<ClinicModel>() },
        { "memberships.json", RecordClass::of<ClinicModel>() },
        { "doctor_services.json", RecordClass::of<DocSevListModel>() },
        { "clinic_services.json", RecordClass::of<ClinicServeModel>() },
        { "dividends.json", RecordClass::of<DivideModel>() },
        { "diagnoses.json", RecordClass::of<DiagnosisListModel>() },
        { "friend_requests.json", RecordClass::of<FriendRequestListModel>() },
    };
    for (const auto& [name, cls] : cases) {
        SCOPED_TRACE(name);
        QByteArray data = fixture(name);
        // Some fixtures may hold a single object, but `mapList` reads `data` only as an array, so
        // such an object is wrapped first.
        if (data.startsWith('{'))
            data = '[' + data + ']';
        const QByteArray answer = "{\"status\": 200, \"data\": " + data + ", \"msg\": \"ok\"}";
        server().on("/api/list", standin::Answer::raw(answer, "application/json"));
        const harness::RequestOutcome o = harness::sendRequest("/api/list", {}, cls);
        ASSERT_TRUE(o.list);
        EXPECT_EQ(o.status, 200);
        const QStringList expected = dumpAll(mapList(answer, cls));
        // Two empty lists would compare equal, so a fixture that maps to nothing has to fail here.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(dumpAll(*o.list).join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

} // namespace

#include "ListMappingTest.moc"
