#include "Network/BaseRequest.h"
#include "support/Harness.h"

using standin::Answer;

namespace {

struct Outcome {
    bool called = false;
    BaseInfoPtr result;
    int status = -1;
    std::optional<QString> msg;
    std::optional<QJsonObject> answer;
    std::optional<RecordList> list;
};

class BaseRequestTest : public harness::AppTest {
protected:
    Outcome run(const QString& path, const RequestParams& params = {}, const RecordClass* cls = nullptr)
    {
        Outcome out;
        BaseRequest::shared().execute(path, params, cls,
                                      [&out](const BaseInfoPtr& r, int s, const std::optional<QString>& m,
                                             const std::optional<QJsonObject>& a, const std::optional<RecordList>& l) {
                                          out = {true, r, s, m, a, l};
                                      });
        EXPECT_TRUE(harness::waitUntil([&] { return out.called; }));
        return out;
    }
};

TEST_F(BaseRequestTest, VersionIsAddedAndReplacesTheCallersOwn)
{
    server().on("/api/x", Answer::envelope(QJsonValue::Undefined));
    run("/api/x", {{"a", QVariant("1")}, {"ver", QVariant("0.1")}});
    const auto log = server().requestsTo("/api/x");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].field("ver"), BaseRequest::appVersion());
    EXPECT_EQ(log[0].keys(), QStringList({"a", "ver"}));
}

} // namespace
