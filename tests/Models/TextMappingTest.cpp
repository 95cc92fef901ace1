// List answers are mapped from their text, with Qt's parse of the same text as the reference: every
// record must come out exactly as mapping the parsed array gives it, texts' null-ness included.
#include "Models/BaseInfo.h"
#include "Models/ClinicModel.h"
#include "Models/ClinicServeModel.h"
#include "Models/DiagnosisListModel.h"
#include "Models/DivideModel.h"
#include "Models/DocSevListModel.h"
#include "Models/DoctorInfoModel.h"
#include "Models/FriendRequestListModel.h"
#include "Models/GetIdentityImageModel.h"
#include "Models/ManagerinfoModel.h"
#include "Models/JsonTextReader.h"
#include "Models/RecordMapper.h"

#include <QFile>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>

namespace {

class TestItem final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(TestItem)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double price MEMBER price)
public:
    qint64 id = 0;
    QString name;
    double price = 0;
};

// A row with a field of every kind the mapper knows.
class TestRow final : public BaseInfo {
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
    QString title, note;
    int count = 0;
    qint64 big = 0;
    double amount = 0;
    bool flag = false;
    QStringList tags;
    QVariantList extra;
    QVariantMap attrs;
    TestItem item;
    QList<TestItem> items;
};

// Everything a record holds, written out so that two records compare field for field, with a null
// text told apart from an empty one and doubles to their last bit.
QString dump(const void* gadget, const QMetaObject* meta)
{
    QString out = static_cast<const BaseInfo*>(gadget)->isPresent() ? "{" : "absent{";
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QVariant v = p.readOnGadget(gadget);
        out += QLatin1String(p.name()) + '=';
        const QMetaType type = v.metaType();
        if (type.id() == QMetaType::QString)
            out += v.toString().isNull() ? QStringLiteral("<null>") : '"' + v.toString() + '"';
        else if (type.id() == QMetaType::Double)
            out += QString::number(v.toDouble(), 'g', 17);
        else if (type.flags() & QMetaType::IsGadget)
            out += dump(v.constData(), type.metaObject());
        else if (type.id() == QMetaType::QStringList || type.id() == QMetaType::QVariantList ||
                 type.id() == QMetaType::QVariantMap)
            out += QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
        else if (QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>())) {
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

QStringList dumpAll(const RecordList& list)
{
    QStringList out;
    for (const BaseInfoPtr& r : list)
        out << dump(r.get(), r->meta());
    return out;
}

// Maps the answer's `data` both ways; false when the text reader gave up on the whole answer.
bool mapsAlike(const QByteArray& answer, const RecordClass* cls)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << answer.toStdString();
    const QJsonArray data = doc.object().value("data").toArray();
    const std::optional<RecordList> fromText = RecordMapper::listFromAnswerText(answer, QLatin1StringView("data"), data, cls);
    const RecordList fromParse = BaseInfo::getListByJSONModel(data, cls);
    if (fromText) {
        EXPECT_EQ(dumpAll(*fromText).join('\n').toStdString(), dumpAll(fromParse).join('\n').toStdString())
            << answer.toStdString();
    }
    return fromText.has_value();
}

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(QUORDOCTOR_TEST_DATA "/records/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().trimmed();
}

TEST(TextMapping, EveryRecordFixtureMapsAsFromTheParse)
{
    const QList<std::pair<const char*, const RecordClass*>> cases = {
        {"doctor.json", RecordClass::of<DoctorInfoModel>()},
        {"manager.json", RecordClass::of<ManagerinfoModel>()},
        {"identity_images.json", RecordClass::of<GetIdentityImageModel>()},
        {"clinics.json", RecordClass::of<ClinicModel>()},
        {"memberships.json", RecordClass::of<ClinicModel>()},
        {"doctor_services.json", RecordClass::of<DocSevListModel>()},
        {"clinic_services.json", RecordClass::of<ClinicServeModel>()},
        {"dividends.json", RecordClass::of<DivideModel>()},
        {"diagnoses.json", RecordClass::of<DiagnosisListModel>()},
        {"friend_requests.json", RecordClass::of<FriendRequestListModel>()},
    };
    for (const auto& [name, cls] : cases) {
        SCOPED_TRACE(name);
        QByteArray data = fixture(name);
        if (data.startsWith('{'))
            data = '[' + data + ']';
        EXPECT_TRUE(mapsAlike("{\"status\": 200, \"data\": " + data + ", \"msg\": \"ok\"}", cls));
    }
}

TEST(TextMapping, AnswersTheReaderLeavesToQtStillMapAlike)
{
    // Each answer holds something the text reader does not take itself; the records must not differ.
    const QList<QByteArray> answers = {
        R"({"data":[{"title":"a","title":"b"}]})",                      // a repeated field
        R"({"data":[{"ti\u0074le":"a","note":"n"},{"title":"c"}]})",     // an escaped key
        R"({"data":[{"item":{"id":1,"id":2}}]})",                        // a repeated key in a nested record
        R"({"data":[{"items":[{"name":"x","name":"y"}]}]})",             // … and in a list element
        R"({"data":[{"title":"a"}],"data":[{"title":"b"}]})",           // a repeated list
        R"({"d\u0061ta":[{"title":"a"}]})",                              // the list's key escaped
        "\xEF\xBB\xBF{\"data\":[{\"title\":\"bom\"}]}",                  // a byte-order mark
        "{\"data\":[{\"\xEF\xBB\xBFtitle\":\"a\"}]}",                    // a key behind a byte-order mark
        "{\"\xEF\xBB\xBF" "data\":[{\"title\":\"a\"}]}",                  // … the list's key too
    };
    for (const QByteArray& answer : answers)
        mapsAlike(answer, RecordClass::of<TestRow>());
}

TEST(TextMapping, TrickyValuesMapAlike)
{
    const QList<QByteArray> answers = {
        // Escapes, surrogates, unknown escapes, characters beyond ASCII, "null" texts and JSON nulls.
        R"({"data":[{"title":"\u4e2d\u6587 \ud83d\ude00 \ud800 \/ \x \" \\ \b\f\n\r\t","note":"null"},
                     {"title":null,"note":"NULL"},{"title":"中文 \"quoted\" back\\slash 12345678\"9"}]})",
        // Numbers of every spelling into every kind of field.
        R"({"data":[{"title":1.0,"note":1e2,"count":"12.5kg","big":9007199254740993,"amount":"-.5e1x","flag":"0"},
                     {"title":9223372036854775807,"note":9223372036854775808,"count":3000000000,"big":1.5e300,"amount":-0},
                     {"title":0.001,"note":0.0005,"count":-7.9,"big":"9007199254740993","amount":1.50,"flag":2},
                     {"title":123456789012345678901234567890,"note":0.30000000000000004,"count":true,"flag":true},
                     {"title":39.908823,"note":-116.39747000,"big":-9223372036854775808,"amount":1E-3},
                     {"title":9.377835337406812,"note":-8.21851822225419,"amount":0.1234567890123456}]})",
        // Byte-order marks inside texts: raw at the start, raw after an escape, escaped.
        "{\"data\":[{\"title\":\"\xEF\xBB\xBF" "abc\",\"note\":\"a\\n\xEF\xBB\xBF" "b\"},"
        "{\"title\":\"\\ufeffabc\",\"note\":\"\\u00e9\xEF\xBB\xBF\"},"
        "{\"title\":\"\xEF\xBB\xBF" "a\\nb\",\"note\":\"\xEF\xBB\xBF\xEF\xBB\xBF" "abc\"},"
        "{\"title\":\"\xEF\xBB\xBF\xEF\xBB\xBF" "a\\tb\",\"note\":\"a\xEF\xBB\xBF" "b\"}]}",
        // Wrong kinds, nested records and lists, nested arrays, non-object elements, whitespace.
        " \r\n{ \"status\" : 200 , \"data\" : [ 1, \"x\", null, [ {\"title\":\"in array\"} ],\n"
        "  { \"item\" : { \"id\" : \"7\" , \"name\" : 5 , \"other\" : { \"a\" : [ \"]\" , \"}\" ] } } ,\n"
        "    \"items\" : [ { \"id\" : 1 } , [ { \"id\" : 2 } , 3 ] , \"x\" , { } ] ,\n"
        "    \"tags\" : [ \"a\" , 1 , 2.5 , true , null , { } ] , \"extra\" : [ 1 , \"b\" , { \"c\" : null } ] ,\n"
        "    \"attrs\" : { \"k\" : [ 1 ] } , \"unknown\" : { \"title\" : \"not mine\" } } ,\n"
        "  { \"item\" : [ ] , \"items\" : { } , \"tags\" : \"a\" , \"extra\" : { } , \"attrs\" : [ ] , \"title\" : { } } ,\n"
        "  { } ] , \"msg\" : \"ok\" }\t",
    };
    for (const QByteArray& answer : answers)
        EXPECT_TRUE(mapsAlike(answer, RecordClass::of<TestRow>()));
}

// Random answers: random keys in random order, values of random kinds and spellings, random blanks.
class AnswerWriter {
public:
    explicit AnswerWriter(unsigned seed) : m_random(seed) {}

    QByteArray answer()
    {
        QByteArray out = "{" + blank() + "\"status\":200," + blank() + "\"data\"" + blank() + ":" + blank() + "[";
        const int rows = pick(6);
        for (int i = 0; i < rows; ++i) {
            out += (i ? "," : "") + blank();
            out += pick(10) == 0 ? value(1) : row({"title", "note", "count", "big", "amount", "flag", "tags", "extra",
                                                   "attrs", "item", "items", "other"}, 0);
        }
        return out + blank() + "]," + blank() + "\"msg\":\"ok\"}";
    }

private:
    int pick(int n) { return int(m_random() % unsigned(n)); }

    QByteArray blank()
    {
        static const char* blanks[] = {"", "", "", " ", "\n", "\t ", "\r\n  "};
        return blanks[pick(7)];
    }

    QByteArray row(const QList<QByteArray>& keys, int depth)
    {
        QByteArray out = "{";
        const int members = pick(int(keys.size()) + 2);
        for (int i = 0; i < members; ++i) {
            const QByteArray& key = keys[pick(int(keys.size()))];
            QByteArray spelled = key;
            if (pick(40) == 0) // the same name with its first letter escaped, or behind a byte-order mark
                spelled = "\\u00" + QByteArray::number(key[0], 16) + key.mid(1);
            else if (pick(40) == 0)
                spelled = "\xEF\xBB\xBF" + key;
            out += (i ? "," : "") + blank() + '"' + spelled + '"' + blank() + ':' + blank();
            if (key == "item" && pick(2))
                out += row({"id", "name", "price", "other"}, depth + 1);
            else if (key == "items" && pick(2)) {
                out += '[';
                const int n = pick(4);
                for (int k = 0; k < n; ++k)
                    out += (k ? "," : "") + (pick(5) ? row({"id", "name", "price"}, depth + 1) : value(depth + 1));
                out += ']';
            } else {
                out += value(depth + 1);
            }
        }
        return out + blank() + '}';
    }

    QByteArray value(int depth)
    {
        switch (pick(depth > 2 ? 3 : 5)) {
        case 0:
            return text();
        case 1:
            return number();
        case 2: {
            static const char* words[] = {"true", "false", "null"};
            return words[pick(3)];
        }
        case 3: {
            QByteArray out = "[";
            const int n = pick(4);
            for (int k = 0; k < n; ++k)
                out += (k ? "," : "") + blank() + value(depth + 1);
            return out + ']';
        }
        default:
            return row({"id", "name", "a", "b"}, depth);
        }
    }

    QByteArray text()
    {
        static const char* pieces[] = {"a",    "Z",     "中",     "😀",     "\\\"",   "\\\\",   "\\/",    "\\n", "\\t",
                                       "\\u00e9", "\\u4e2d", "\\ud83d\\ude00", "\\ud800", "\\q", "null", "12.5", " ", "]}",
                                       "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\t", "\x01", "\\u0000"};
        QByteArray out = "\"";
        const int n = pick(4) == 0 ? pick(40) : pick(6);
        for (int k = 0; k < n; ++k)
            out += pieces[pick(23)];
        return out + '"';
    }

    QByteArray number()
    {
        static const char* spelled[] = {"0", "-0", "12", "-7", "1.0", "1.50", "80.5", "39.908823", "0.001", "0.0005",
                                        "1e2", "1E-3", "-2.5e+3", "9007199254740993", "9223372036854775807",
                                        "9223372036854775808", "-9223372036854775809", "123456789012345678901234567890",
                                        "0.30000000000000004", "3000000000", "1e300", "2147483648",
                                        "9.377835337406812", "8.548659716638049"};
        if (pick(3))
            return spelled[pick(24)];
        // A random decimal of random length and scale.
        QByteArray out = pick(2) ? "-" : "";
        const int whole = pick(18);
        out += whole == 0 ? "0" : QByteArray::number(1 + pick(9));
        for (int k = 1; k < whole; ++k)
            out += char('0' + pick(10));
        if (pick(2)) {
            out += '.';
            const int fraction = 1 + pick(18);
            for (int k = 0; k < fraction; ++k)
                out += char('0' + pick(10));
        }
        return out;
    }

    std::mt19937 m_random;
};

TEST(TextMapping, RandomAnswersMapAlike)
{
    AnswerWriter writer(20261217);
    int read = 0;
    for (int i = 0; i < 400; ++i) {
        const QByteArray answer = writer.answer();
        if (QJsonDocument::fromJson(answer).isNull())
            continue;
        read += mapsAlike(answer, RecordClass::of<TestRow>());
        if (::testing::Test::HasFailure())
            break;
    }
    // The reader gives up on a whole answer only for a repeated or escaped list key: never here.
    EXPECT_EQ(read, 400);
}

TEST(TextMapping, Utf8TextsDecodeAsQtDecodesThem)
{
    // Any bytes at all, well-formed or not: the same text as Qt's decoder gives.
    QList<QByteArray> samples = {"", "abc", "中文", "\xEF\xBB\xBF" "abc", "a\xEF\xBB\xBF", "😀", "\xED\xA0\x80",
                                 "\xC0\xAF", "\xF4\x90\x80\x80", "\xE4\xB8", "\xF0\x9F\x98", "\xEF\xBF\xBE", "\xC2\x80"};
    std::mt19937 random(5);
    static const uchar bytes[] = {'a', 0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xE4, 0xED, 0xEF,
                                  0xF0, 0xF4, 0xF5, 0xFF, 0xB8, 0xAD, 0x9F, 0xBB};
    static const char32_t characters[] = {U'a', U'~', U'\u00e9', U'\u07ff', U'\u0800', U'中', U'\ufeff', U'\uffff',
                                          U'\U00010000', U'😀', U'\U0010ffff'};
    for (int i = 0; i < 20000; ++i) {
        QByteArray sample;
        const int n = int(random() % 40);
        if (i % 2) {
            for (int k = 0; k < n; ++k)
                sample += char(bytes[random() % sizeof bytes]);
        } else {
            // Well-formed text, now and then with one byte spoiled.
            for (int k = 0; k < n; ++k)
                sample += QString::fromUcs4(&characters[random() % std::size(characters)], 1).toUtf8();
            if (i % 10 == 0 && !sample.isEmpty())
                sample[qsizetype(random() % unsigned(sample.size()))] = char(bytes[random() % sizeof bytes]);
        }
        samples << sample;
    }
    for (const QByteArray& sample : samples)
        ASSERT_EQ(jsontext::utf8Text(sample), QString::fromUtf8(sample)) << sample.toHex().toStdString();
}

TEST(TextMapping, BrokenTextNeverReadsPastItsEnd)
{
    // The request layer hands over only text Qt has parsed, but the reader must not trust that: cut and
    // damaged answers give a list or nothing, never a crash or a read beyond the text.
    AnswerWriter writer(7);
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        const QByteArray answer = writer.answer();
        const QJsonArray data = QJsonDocument::fromJson(answer).object().value("data").toArray();
        for (int k = 0; k < 20; ++k) {
            QByteArray broken = answer.left(qsizetype(random() % unsigned(answer.size() + 1)));
            if (k % 2 && !broken.isEmpty())
                broken[qsizetype(random() % unsigned(broken.size()))] = "\\\"{}[],:0.e-u\xff"[random() % 15];
            // A copy of exactly the broken bytes, so that a read past the end is a read past the allocation.
            const std::unique_ptr<char[]> exact(new char[size_t(broken.size())]);
            std::memcpy(exact.get(), broken.constData(), size_t(broken.size()));
            const QByteArrayView view(exact.get(), broken.size());
            (void)RecordMapper::listFromAnswerText(view, QLatin1StringView("data"), k % 3 ? data : QJsonArray(),
                                                   RecordClass::of<TestRow>());
        }
    }
    // Nesting far beyond what Qt's parser takes: the reader gives up instead of exhausting the stack.
    const QByteArray deep = "{\"data\":[{\"items\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}]}";
    EXPECT_FALSE(RecordMapper::listFromAnswerText(deep, QLatin1StringView("data"), QJsonArray(),
                                                  RecordClass::of<TestRow>()));
}

} // namespace

#include "TextMappingTest.moc"
