/*
 * Checks how JSON turns into account, clinic, contact and service records, and how those records
 * behave afterwards. Fixture files go through load and mapFixture, which chooses record or list
 * mapping from the document's shape; small literals go through fromJson. One table of record types
 * drives two general tests, for key coverage and for the archive round trip. The others pin single
 * rules, such as number and text conversion, absent nested records, friend requests seen from
 * either side, and the choice of the last used clinic.
 */
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Account/accessToken.h"
#include "Models/Base/RoleJudgement.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Clinic/DivideModel.h"
#include "Models/Contacts/FriendRequestListModel.h"
#include "Models/Orders/DiagnosisListModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "support/Harness.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Failures are recorded with EXPECT because gtest's ASSERT macros need a void function. A missing
// or broken file therefore still returns, as a null document, and the callers' own checks on the
// records fail afterwards.
QJsonDocument load(const QString& name)
{
    QFile f(QStringLiteral(QUORDOCTOR_TEST_DATA "/records/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << name.toStdString();
    return doc;
}

// A fixture mapped the way the request layer maps `data`: an object into one record, an array into a list.
RecordList mapFixture(const QString& name, const RecordClass* cls)
{
    const QJsonDocument doc = load(name);
    // A null record becomes an empty list rather than a list holding a null, so the size checks
    // notice it before an entry is dereferenced.
    if (doc.isObject()) {
        BaseInfoPtr one = BaseInfo::getIdentyInfoByJSONModel(doc.object(), cls);
        return one ? RecordList { one } : RecordList {};
    }
    // A null document also arrives here; its array() is empty, so there is nothing to map.
    return BaseInfo::getListByJSONModel(doc.array(), cls);
}

// Takes the RecordClass from T, so the mapping and the cast cannot disagree.
template <class T> QList<std::shared_ptr<T>> mapAs(const QString& name)
{
    return records_cast<T>(mapFixture(name, RecordClass::of<T>()));
}

// A literal that is not a JSON object maps like an empty object. The characters are copied into a
// QByteArray during the call, so json may point into a temporary that lives until the end of the
// calling expression.
template <class T> std::shared_ptr<T> fromJson(const char* json)
{
    return record_cast<T>(
        BaseInfo::getIdentyInfoByJSONModel(QJsonDocument::fromJson(json).object(), RecordClass::of<T>()));
}

// One record type with its fixture: how many records the fixture maps into and how to compare two.
struct RecordCase {
    const char* fixture;
    const RecordClass* cls;
    // Records expected after mapping, which can be fewer than the elements in the file because
    // non-objects are dropped.
    qsizetype count;
    std::function<bool(const BaseInfo&, const BaseInfo&)> equal;
};

// The lambda captures nothing: T is fixed when the template is instantiated, which lets one list
// hold cases of different types. The static_cast has no runtime check, so both records must have
// been made with the cls stored beside it.
template <class T> RecordCase recordCase(const char* fixture, qsizetype count)
{
    return { fixture, RecordClass::of<T>(), count,
        [](const BaseInfo& a, const BaseInfo& b) { return static_cast<const T&>(a) == static_cast<const T&>(b); } };
}

const QList<RecordCase>& recordCases()
{
    // Built once on first use, then shared by the two general tests. A new record type joins both
    // by adding its fixture and count here; ClinicModel stands twice, once for each of its
    // fixtures.
    static const QList<RecordCase> cases = {
        recordCase<DoctorInfoModel>("doctor.json", 1),
        recordCase<ManagerinfoModel>("manager.json", 1),
        recordCase<GetIdentityImageModel>("identity_images.json", 2),
        recordCase<ClinicModel>("clinics.json", 2),
        recordCase<ClinicModel>("memberships.json", 2),
        recordCase<DocSevListModel>("doctor_services.json", 2),
        recordCase<ClinicServeModel>("clinic_services.json", 2),
        recordCase<DivideModel>("dividends.json", 3),
        recordCase<DiagnosisListModel>("diagnoses.json", 2),
        recordCase<FriendRequestListModel>("friend_requests.json", 5),
        recordCase<RoleJudgement>("role_judgement.json", 1),
        recordCase<accessToken>("access_token.json", 1),
    };
    return cases;
}

// Keys a fixture carries on purpose although no record declares them.
const QStringList kForeignKeys = { "unknown_key", "scope", "canEditDivide" };

// Works from the JSON side: a source key has to show up again in toJson(). A key the record does
// not declare fails here by name; values are not compared.
TEST(Records, EveryFixtureKeyLandsInAFieldOfItsRecord)
{
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.fixture);
        const RecordList records = mapFixture(c.fixture, c.cls);
        // Has to come before the indexing below. It also catches a fixture that maps to nothing,
        // which would let the loop pass without testing a key.
        ASSERT_EQ(records.size(), c.count);
        const QJsonDocument doc = load(c.fixture);
        QList<QJsonObject> sources;
        if (doc.isObject())
            sources << doc.object();
        // array() of an object document is empty, so the loop adds nothing in that case. Dropping
        // non-objects mirrors the list mapping and keeps sources[i] the origin of records[i].
        for (const QJsonValue& v : doc.array())
            if (v.isObject())
                sources << v.toObject();
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QJsonObject written = records[i]->toJson();
            for (const QString& key : sources[i].keys()) {
                if (kForeignKeys.contains(key))
                    continue;
                EXPECT_TRUE(written.contains(key)) << key.toStdString();
            }
        }
    }
}

// Two comparisons, because they see different things: equal covers what the type's operator==
// looks at, toJson() the written keys and values.
TEST(Records, ArchiveAndUnarchiveGiveTheSameRecordFieldForField)
{
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.fixture);
        for (const BaseInfoPtr& record : mapFixture(c.fixture, c.cls)) {
            const BaseInfoPtr restored = BaseInfo::unarchive(record->archive(), c.cls);
            ASSERT_TRUE(restored);
            EXPECT_TRUE(c.equal(*record, *restored));
            EXPECT_EQ(restored->toJson(), record->toJson());
        }
    }
}

TEST(Records, DoctorRecordReadsTheServersQuirks)
{
    const auto doctors = mapAs<DoctorInfoModel>("doctor.json");
    ASSERT_EQ(doctors.size(), 1);
    const DoctorInfoModel& d = *doctors[0];
    EXPECT_EQ(d.id, 101);
    EXPECT_EQ(d.realname, "李明");
    // Missing, JSON null and "null" texts read as empty texts; other spellings stay.
    EXPECT_EQ(d.hospital, "");
    EXPECT_EQ(d.title, "");
    EXPECT_EQ(d.email, "");
    EXPECT_EQ(d.username, "NULL");
    // Numbers into texts, numeric texts into numbers.
    EXPECT_EQ(d.latitude, "39.9");
    EXPECT_EQ(d.percent, "12");
    EXPECT_EQ(d.mobile, "13800000001");
    EXPECT_EQ(d.verified, 1);
    EXPECT_EQ(d.informationcount, 3);
    EXPECT_DOUBLE_EQ(d.balance, 1288.5);
    EXPECT_EQ(d.expire_time, 1735660800);
    EXPECT_EQ(d.service_list, QStringList({ "图文咨询", "视频问诊", "30" }));
    // A number between two documents is skipped.
    ASSERT_EQ(d.documents.size(), 2);
    EXPECT_EQ(d.documents[0].id, 5001);
    EXPECT_EQ(d.documents[0].type, 9);
    EXPECT_EQ(d.documents[1].state, 5);
}

TEST(Records, ListsKeepObjectsAndListFieldsFlattenNestedArrays)
{
    const auto images = mapAs<GetIdentityImageModel>("identity_images.json");
    // Gathering the ids first checks count, order and values in a single comparison.
    QList<qint64> ids;
    for (const auto& i : images)
        ids << i->id;
    // A list answer keeps only its object elements: a nested array is not opened, a text is left out.
    EXPECT_EQ(ids, QList<qint64>({ 5001, 5004 }));
    EXPECT_EQ(images[1]->file_url, "");

    const auto clinics = mapAs<ClinicModel>("clinics.json");
    ASSERT_EQ(clinics.size(), 2);
    EXPECT_EQ(clinics[0]->latitude, "39.924");
    // A list field opens nested arrays: the second treatment item sits one level deeper.
    ASSERT_EQ(clinics[0]->projects.size(), 2);
    EXPECT_EQ(clinics[0]->projects[1].name, "慢病管理");
    // Ids beyond double precision keep their digits.
    EXPECT_EQ(clinics[1]->physical, Q_INT64_C(9007199254740993));
}

TEST(Records, NumbersReadAsTextsAndTextsAsNumbers)
{
    // A number into a text field: whole numbers as integers, fractions in Qt's shortest form.
    QList<double> numbers = { 39.908823, -116.39747, 0.1, 1e-4, 5e-4, 0.001, 0.002, 0.0012, 0.000099, 123456.5,
        1e15 + 0.5, 2.5e-7, 1e300, 12, -0.0 };
    // A fixed seed for a linear congruential generator: the 2000 values are the same on each run,
    // so a failure can be repeated.
    quint64 bits = 0x9e3779b97f4a7c15;
    for (int i = 0; i < 2000; ++i) {
        // Unsigned overflow wraps modulo 2^64, which serves as the generator's modulus.
        bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top five bits give 0 to 31, and subtracting 8 makes the exponent -8 to 23; top bits
        // of 10, for example, scale by 100.
        const double scale = std::pow(10.0, double(int(bits >> 59)) - 8.0); // 1e-8 … 1e23
        // The top 53 bits, as many as a double holds exactly, divided by 2^53 give a fraction from
        // 0 up to but not including 1. The lowest bit picks the sign.
        numbers << double(bits >> 11) / double(1ULL << 53) * scale * ((bits & 1) ? -1 : 1);
    }
    for (const double n : numbers) {
        QJsonObject json { { "latitude", n } };
        const auto d = fromJson<DoctorInfoModel>(QJsonDocument(json).toJson().constData());
        ASSERT_TRUE(d);
        // The expectation starts from the reparsed number, not from n, so whatever the JSON text
        // form does to a value affects both sides alike.
        const QJsonValue parsed = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object().value("latitude");
        const double v = parsed.toDouble();
        // Below 9.2e18, just under the qint64 limit of about 9.22e18, a whole value is printed as
        // an integer: 12 gives "12" and -0.0 gives "0". Fractions such as 39.908823, and whole
        // values beyond the limit such as 1e300, take the shortest digits that read back to the
        // same double.
        const QString expected = v == std::trunc(v) && std::fabs(v) < 9.2e18
            ? QString::number(parsed.toInteger(qint64(v)))
            : QString::number(v, 'g', QLocale::FloatingPointShortest);
        EXPECT_EQ(d->latitude, expected) << n;
    }

    // A text into a number field: the number it begins with.
    const QList<std::pair<const char*, double>> texts = {
        { "1288.5", 1288.5 },
        { " 12.5kg", 12.5 },
        { "+3", 3 },
        { "-.5e1x", -5 },
        { "7e", 7 },
        { "1e+2", 100 },
        { "abc", 0 },
        { "", 0 },
        { "-", 0 },
        { "1e999", 0 },
        { "١٢", 0 },
        { "0x1A", 0 },
    };
    // The rows trace the prefix rule: " 12.5kg" drops the space and the unit, "-.5e1x" reads -.5
    // times 10 and stops at x, "7e" leaves out the unfinished exponent. "1e999" exceeds a double
    // and gives 0, as do digits outside ASCII; "0x1A" ends after its leading 0.
    for (const auto& [text, value] : texts) {
        const auto d
            = fromJson<DoctorInfoModel>(QJsonDocument(QJsonObject { { "balance", text } }).toJson().constData());
        ASSERT_TRUE(d);
        EXPECT_DOUBLE_EQ(d->balance, value) << text;
    }
}

// A value of the wrong JSON kind must not disturb its neighbours: the field keeps its zero value
// and the mapping goes on. A boolean is still usable in a number field, where true becomes 1.
TEST(Records, WrongKindsLeaveZeroValues)
{
    const auto d = fromJson<DoctorInfoModel>(R"({"id": {"a": 1}, "hospital": [1, 2], "realname": {}, "balance": [],
        "enabled": "many", "service_list": {"a": "b"}, "documents": "none", "vermicelli": true})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, 0);
    EXPECT_EQ(d->hospital, "");
    EXPECT_EQ(d->realname, "");
    EXPECT_EQ(d->balance, 0);
    EXPECT_EQ(d->enabled, 0);
    EXPECT_TRUE(d->service_list.isEmpty());
    EXPECT_TRUE(d->documents.isEmpty());
    EXPECT_EQ(d->vermicelli, 1);

    // id sits beside three unusable values and is still read. A number for the nested clinic
    // leaves it not present, and an object in place of the projects array is not wrapped into a
    // one-element list.
    const auto c = fromJson<ClinicModel>(R"({"id": 5, "clinic": 5, "projects": {"id": "1"}, "type": "医院"})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, 5);
    EXPECT_FALSE(c->clinic.isPresent());
    EXPECT_TRUE(c->projects.isEmpty());
    EXPECT_EQ(c->type, 0);

    const auto f = fromJson<FriendRequestListModel>(R"({"user": "someone", "dividend": 3})");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->user.isPresent());

    // Neither an object nor a comma-separated text is accepted for an array; "1,2" is not split.
    const auto s = fromJson<DocSevListModel>(R"({"dividend": {"member_id": "1"}, "service_times": "1,2"})");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->dividend.isEmpty());
    EXPECT_TRUE(s->service_times.isEmpty());
}

TEST(Records, MembershipRowWithoutClinicLeavesItAbsentThroughTheArchive)
{
    const auto rows = mapAs<ClinicModel>("memberships.json");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->clinic.isPresent());
    EXPECT_EQ(rows[0]->clinic.id, 301);
    EXPECT_EQ(rows[0]->clinic.latitude, "39.924");
    // The row's own id (9001) and the nested clinic's id (301) are separate values; mixing them up
    // would address the wrong record.
    EXPECT_EQ(rows[0]->id, 9001);

    EXPECT_FALSE(rows[1]->clinic.isPresent());
    EXPECT_EQ(rows[1]->state, 10);
    // Presence has to survive as a state of its own: the restored clinic must still report absent
    // and not come back as a present one with zero values, while row 0 has to come back present.
    const auto restored = BaseInfo::unarchive<ClinicModel>(rows[1]->archive());
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->clinic.isPresent());
    EXPECT_TRUE(BaseInfo::unarchive<ClinicModel>(rows[0]->archive())->clinic.isPresent());
}

TEST(Records, ServicesKeepProfitSharesAsPlainObjects)
{
    const auto services = mapAs<DocSevListModel>("doctor_services.json");
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(services[0]->price, 30);
    EXPECT_EQ(services[0]->unit, "次");
    EXPECT_EQ(services[0]->publish_remark, "");
    ASSERT_EQ(services[0]->dividend.size(), 2);
    // The shares stay QVariant maps rather than typed records, so a reader looks up keys by name
    // and converts the values itself.
    EXPECT_EQ(services[0]->dividend[0].toMap().value("percent").toString(), "10");
    EXPECT_EQ(services[0]->dividends_open, 1);
    EXPECT_TRUE(services[1]->dividend.isEmpty());
}

TEST(Records, ProfitShareEditFlagIsLocalOnly)
{
    const auto shares = mapAs<DivideModel>("dividends.json");
    ASSERT_EQ(shares.size(), 3);
    EXPECT_EQ(shares[0]->percent, "12.345");
    EXPECT_EQ(shares[1]->member_id, "103");
    EXPECT_EQ(shares[1]->percent, "20");
    EXPECT_EQ(shares[1]->type, 2);
    EXPECT_FALSE(shares[2]->canEditDivide);

    // Changes a copy, since the list holds shared pointers and setting the flag through one would
    // alter the mapped record itself.
    DivideModel editable = *shares[0];
    editable.canEditDivide = true;
    EXPECT_FALSE(editable.toJson().contains("canEditDivide"));
    // The archive loses the flag as well, so code that restores a share and needs the flag has to
    // set it again.
    EXPECT_FALSE(BaseInfo::unarchive<DivideModel>(editable.archive())->canEditDivide);
}

TEST(Records, DrawerCountsAreCappedOnlyWhenShown)
{
    const auto clinics = mapAs<ClinicModel>("clinics.json");
    ASSERT_FALSE(clinics.isEmpty());
    const struct {
        int count;
        int shown;
    } cases[] = { { 150, 99 }, { 100, 99 }, { 99, 99 }, { 4, 4 }, { 0, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ClinicModel::displayCount(c.count), c.shown) << c.count;
    // The cap applies to the returned number while the field keeps 150, so the real count remains
    // available.
    EXPECT_EQ(ClinicModel::displayCount(clinics[0]->messagecount), 99);
    EXPECT_EQ(clinics[0]->messagecount, 150);
}

TEST(Records, TokenAnswerKeepsMissingKeysAbsent)
{
    const accessToken granted = accessToken::fromAnswer(load("access_token.json").object());
    EXPECT_EQ(granted.access_token, "9f0893910dd96613a7684f5cf57f58da7fb0d5c6");
    EXPECT_EQ(granted.expires_in, "7200");
    EXPECT_EQ(granted.token_type, "Bearer");

    // An answer without the token keys gives null strings, not merely empty ones, so isNull()
    // tells a missing key from an empty text. The checks must not be loosened to isEmpty(), which
    // is true for both.
    const accessToken refused = accessToken::fromAnswer(QJsonObject { { "status", 401 }, { "msg", "账号或密码错误" } });
    EXPECT_TRUE(refused.access_token.isNull());
    EXPECT_TRUE(refused.expires_in.isNull());
}

TEST(Records, RoleJudgementReadsMissingKeysAsZero)
{
    const auto judged = mapAs<RoleJudgement>("role_judgement.json");
    ASSERT_EQ(judged.size(), 1);
    EXPECT_EQ(judged[0]->doctor, 1);
    EXPECT_EQ(judged[0]->manager, 0);
    EXPECT_EQ(judged[0]->realname, "");
}

TEST(Records, FriendRequestsReadRelativeToTheOwnId)
{
    const auto requests = mapAs<FriendRequestListModel>("friend_requests.json");
    ASSERT_EQ(requests.size(), 5);
    // Looks requests up by id so the cases do not depend on the fixture's order. An unknown id
    // records a failure and falls back to the first request, as a reference has to be returned;
    // the size check above makes that index valid.
    auto byId = [&](int id) -> const FriendRequestListModel& {
        for (const auto& r : requests)
            if (r->id == id)
                return *r;
        ADD_FAILURE() << "no request " << id;
        return *requests[0];
    };
    const std::optional<qint64> none;
    // own decides the side: request 42 seen by 101 is an own request and shows the receiver 张伟,
    // while without a signed-in id it counts as received and shows the sender 李明. Request 44
    // likewise swaps names between 101 and 201. opensChat() takes no id, so its column is the same
    // for a request whoever looks.
    const struct {
        int request;
        std::optional<qint64> own;
        bool isOwn;
        const char* name;
        const char* chatWith;
        const char* button;
        bool waitsForMe;
        bool opensChat;
    } cases[] = {
        { 41, 101, false, "陈静", "doc_103", "接受", true, false }, // sent to me, waiting
        { 42, 101, true, "张伟", "doc_104", "等待验证", false, false }, // sent by me, waiting
        { 43, 101, false, "刘洋", "doc_105", "已添加", false, true }, // agreed
        { 44, 101, true, "王芳", "mgr_201", "已添加", false, false }, // closed
        { 44, 201, false, "李明", "doc_101", "已添加", false, false }, // the same, seen by the manager
        { 45, 101, false, "", "", "接受", true, false }, // sender's record missing
        { 42, none, false, "李明", "doc_101", "接受", true, false }, // nobody signed in
    };
    for (const auto& c : cases) {
        // -1 appears in the trace text alone; the calls below get the optional itself.
        SCOPED_TRACE(testing::Message() << "request " << c.request << " own " << c.own.value_or(-1));
        const FriendRequestListModel& r = byId(c.request);
        EXPECT_EQ(r.isOwnRequest(c.own), c.isOwn);
        EXPECT_EQ(r.shownSide(c.own),
            c.isOwn ? FriendRequestListModel::Side::Receiver : FriendRequestListModel::Side::Sender);
        EXPECT_EQ(r.shownRealname(c.own), QString::fromUtf8(c.name));
        EXPECT_EQ(r.shownEasemobusername(c.own), QString::fromUtf8(c.chatWith));
        EXPECT_EQ(r.buttonText(c.own), QString::fromUtf8(c.button));
        EXPECT_EQ(r.isWaitingForMyAnswer(c.own), c.waitsForMe);
        EXPECT_EQ(r.opensChat(), c.opensChat);
    }
    // 101 sent request 42, so this is the receiver's number. Request 45 has no sender record and
    // gives an empty avatar.
    EXPECT_EQ(byId(42).shownMobile(101), "13800000004");
    EXPECT_EQ(byId(45).shownAvatar(101), "");

    // The chat tab orders waiting requests by their time, newest first; an unreadable time is the oldest.
    EXPECT_EQ(byId(41).createdAtMs(), QDateTime(QDate(2016, 3, 2), QTime(8, 30)).toMSecsSinceEpoch());
    // Zero lies before the other requests' times, which puts this one last in a newest-first order
    // without a special case.
    EXPECT_EQ(byId(44).createdAtMs(), 0);
    // Together these two checks give the order 45, 41, 42.
    EXPECT_GT(byId(45).createdAtMs(), byId(41).createdAtMs());
    EXPECT_GT(byId(41).createdAtMs(), byId(42).createdAtMs());
}

class OwnIdTest : public harness::AppTest { };

TEST_F(OwnIdTest, OwnIdIsTheIdOfTheSignedInRole)
{
    const std::optional<qint64> none;
    // personType picks which of the two stored ids counts. The result is empty when that id is
    // missing or not a number, and when the role is unset or neither doctor nor manager; the other
    // role's id is not used instead.
    const struct {
        const char* personType;
        const char* doctorId;
        const char* managerId;
        std::optional<qint64> own;
    } cases[] = {
        { "doctor", "101", "201", 101 },
        { "manager", "101", "201", 201 },
        { "manager", "101", nullptr, none },
        { nullptr, "101", "201", none },
        { "doctor", "abc", "201", none },
        { "patient", "101", "201", none },
    };
    platform::UserDefaults& defaults = platform::Services::defaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.personType ? c.personType : "(none)"));
        const std::pair<const char*, const char*> values[]
            = { { "personType", c.personType }, { "doctorId", c.doctorId }, { "managerId", c.managerId } };
        // A null value removes the key rather than being skipped, since the defaults keep their
        // content between rows: the third row would otherwise still find managerId 201 from the
        // second.
        for (const auto& [key, value] : values) {
            if (value)
                defaults.setObject(key, QString::fromUtf8(value));
            else
                defaults.removeObjectForKey(key);
        }
        EXPECT_EQ(FriendRequestListModel::currentOwnId(), c.own);
    }
}

} // namespace

namespace {

TEST(Records, LastUsedClinicIsTheNewestLogIn)
{
    // Returns the base pointer because lastUsed takes a generic RecordList, which may also hold
    // other kinds of record.
    const auto clinic = [](qint64 id, const char* lastLogin) {
        auto c = std::make_shared<ClinicModel>();
        c->id = id;
        c->last_login = QString::fromLatin1(lastLogin);
        return BaseInfoPtr(c);
    };
    // Ties and unreadable times fall back on list order: clinic 4 beats 5 with the same time, and
    // 9 is taken when neither time can be read. Clinic 8 wins with a time from 2016 because a
    // readable time beats an unreadable one. In the mixed list the plain BaseInfo is skipped, and
    // clinic 11 is chosen although its time is empty.
    const struct {
        const char* name;
        RecordList clinics;
        std::optional<qint64> chosen;
    } cases[] = {
        { "newest wins",
            { clinic(1, "2026-01-02 08:00:00"), clinic(2, "2026-03-01 09:30:00"), clinic(3, "2026-02-15 23:59:59") },
            2 },
        { "equal times keep the first", { clinic(4, "2026-03-01 09:30:00"), clinic(5, "2026-03-01 09:30:00") }, 4 },
        { "unreadable times rank last", { clinic(6, ""), clinic(7, "yesterday"), clinic(8, "2016-01-01 00:00:00") },
            8 },
        { "only unreadable times: the first", { clinic(9, "x"), clinic(10, "") }, 9 },
        { "records of another kind are passed over", { std::make_shared<BaseInfo>(), clinic(11, "") }, 11 },
        { "empty list: none", {}, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<ClinicModel> chosen = ClinicModel::lastUsed(c.clinics);
        // An empty pointer turns into an empty optional, so "none" and an id compare in one
        // expression and a null is not dereferenced.
        EXPECT_EQ(chosen ? std::optional<qint64>(chosen->id) : std::nullopt, c.chosen);
    }
}

} // namespace
