#include "Models/Consultation/ClassificationModel.h"
#include "Models/Consultation/MedicineMod.h"
#include "Models/Consultation/TypeListMod.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

template <class T> std::shared_ptr<T> read(const char* json)
{
    return record_cast<T>(BaseInfo::getIdentyInfoByJSONModel(parse(json), RecordClass::of<T>()));
}

// A category's ids come as numbers or texts; both must find the medicine map's text keys.
TEST(MedicineRecords, CategoryIdsAreTheMapKeys)
{
    const auto type = read<TypeListMod>(R"({"id": 3, "name": "感冒", "medicine_ids": [101, "102", 9007199254740993]})");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->name, "感冒");
    EXPECT_EQ(type->medicine_ids, QStringList({ "101", "102", "9007199254740993" }));
}

// The choice fields belong to the app: an answer that happens to carry them does not tick anything.
TEST(MedicineRecords, TheChoiceIsNotReadFromAnAnswer)
{
    const auto m = read<MedicineMod>(
        R"({"id": "101", "name": "感冒灵", "company": "三九", "descriptions": null, "isChecked": true, "goodsCount": 4})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, 101);
    EXPECT_EQ(m->company, "三九");
    EXPECT_EQ(m->descriptions, "");
    EXPECT_FALSE(m->isChecked);
    EXPECT_EQ(m->goodsCount, 0);
    EXPECT_FALSE(m->toJson().contains("goodsCount"));

    const auto c = read<ClassificationModel>(
        R"({"classification": "止咳", "drugs": [{"drugName": "甘草片", "madeIn": "双鹤", "price": 12.5}]})");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->drugs.size(), 1);
    EXPECT_EQ(c->drugs[0].madeIn, "双鹤");
    EXPECT_DOUBLE_EQ(c->drugs[0].price, 12.5);
}

} // namespace
