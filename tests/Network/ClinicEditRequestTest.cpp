#include "Network/ClinicEditRequest.h"
#include "Models/Clinic/ClinicModel.h"

#include <gtest/gtest.h>

namespace {

ClinicModel clinicRecord(qint64 publish)
{
    ClinicModel c;
    c.id = 301;
    c.name = QStringLiteral("朝阳社区诊所");
    c.phone = QStringLiteral("010-65001234");
    c.physical = 1;
    c.enabled = 1;
    c.country = QStringLiteral("中国");
    c.latitude = QStringLiteral("39.924120");
    c.publish = publish;
    // No treatment items: `project` stays a null text, as a record made in the app has it.
    return c;
}

QStringList keysOf(const RequestParams& p)
{
    QStringList keys;
    for (const RequestParams::Pair& pair : p.pairs())
        keys << pair.first;
    return keys;
}

const QStringList kMiddle { "avatar", "name", "phone", "descriptions", "physical", "country", "province", "city",
    "latitude", "longitude", "district", "address", "enabled", "project", "publish" };

QStringList without(QStringList keys, const QString& key)
{
    keys.removeAll(key);
    return keys;
}

// Each sender's pairs in order: the record page and the phone editor name the clinic last, the others
// right after the token and only there; the map picker sends no `country`.
TEST(ClinicEditRequest, EachSendersPairsInOrder)
{
    using Sender = ClinicEditRequest::Sender;
    const QStringList last = QStringList { "access_token" } + kMiddle + QStringList { "clinic_id" };
    const QStringList first = QStringList { "access_token", "clinic_id" } + kMiddle;
    const struct {
        const char* name;
        Sender sender;
        QStringList keys;
        const char* project; // what a record without treatment items sends; null: the pair as it stands
    } cases[] = {
        { "record page", Sender::RecordPage, last, "" },
        { "phone editor", Sender::PhoneEditor, last, "" },
        { "introduction", Sender::Introduction, first, "" },
        { "map picker", Sender::MapPicker, without(first, "country"), nullptr },
        { "audit", Sender::Audit, first, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RequestParams p = ClinicEditRequest::params(c.sender, clinicRecord(10), QVariant(QStringLiteral("tok")));
        EXPECT_EQ(keysOf(p), c.keys);
        EXPECT_EQ(RequestParams::textOf(p.value("clinic_id")), "301");
        EXPECT_EQ(RequestParams::textOf(p.value("physical")), "1");
        EXPECT_EQ(RequestParams::textOf(p.value("latitude")), "39.924120");
        if (c.project) {
            EXPECT_EQ(p.value("project"), QVariant(QString::fromUtf8(c.project)));
        }
        if (c.sender != Sender::Audit) {
            EXPECT_EQ(p.value("publish").typeId(), QMetaType::LongLong) << "the record's state goes as a number";
        }
    }
    // Without a token only the token's pair is missing.
    EXPECT_EQ(keysOf(ClinicEditRequest::params(Sender::RecordPage, clinicRecord(10), std::nullopt)),
        kMiddle + QStringList { "clinic_id" });
}

TEST(ClinicEditRequest, TheAuditSendsTheStateItAppliesFor)
{
    const struct {
        qint64 publish;
        const char* sent;
    } cases[] = { { 15, "18" }, { 18, "20" }, { 0, "5" }, { 5, "5" }, { 10, "5" }, { 20, "5" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.publish);
        const RequestParams p = ClinicEditRequest::params(
            ClinicEditRequest::Sender::Audit, clinicRecord(c.publish), QVariant(QStringLiteral("tok")));
        EXPECT_EQ(p.value("publish"), QVariant(QString::fromLatin1(c.sent)));
    }
}

} // namespace
