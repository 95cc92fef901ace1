/*
 * Checks the store of group applications, which keeps a separate list for each login user in the
 * user defaults. Records are added through the shared store and read back as an optional list,
 * where no value means nothing readable is stored. The store is one shared instance and several
 * tests use the same login name, so each test depends on starting with empty defaults.
 */
#include "Controllers/Groups/InvitationManager.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "support/Harness.h"

namespace {

using ApplicationStoreTest = harness::AppTest;

// Builds a record with just the two fields that removal compares and a reason that serves as its
// label in the expected lists.
ApplyEntity application(std::optional<QString> groupId, std::optional<QString> receiver, const QString& reason)
{
    ApplyEntity entity;
    entity.groupId = std::move(groupId);
    entity.receiverUsername = std::move(receiver);
    entity.reason = reason;
    return entity;
}

// Lists the reasons in stored order. A user with no list and a user with an empty one both give an
// empty result, so tests that care about the difference ask the store directly.
QStringList reasonsOf(const QString& loginUser)
{
    QStringList reasons;
    for (const ApplyEntity& e :
        InvitationManager::sharedInstance().applyEmtitiesWithloginUser(loginUser).value_or(QList<ApplyEntity> {}))
        reasons << e.reason.value_or(QStringLiteral("?"));
    return reasons;
}

TEST_F(ApplicationStoreTest, EveryFieldAndTheTimeSurviveTheArchive)
{
    ApplyEntity full;
    full.applicantUsername = QStringLiteral("alice");
    full.applicantNick = QStringLiteral("爱丽丝");
    full.reason = QString(); // present but empty stays present
    full.receiverUsername = QStringLiteral("bob");
    full.receiverNick = QStringLiteral("鲍勃");
    full.style = 2;
    full.groupId = QStringLiteral("g1");
    full.groupSubject = QStringLiteral("儿科群");
    // The 123 milliseconds matter: an archive that kept whole seconds would fail the equality
    // check.
    full.time = QDateTime::fromMSecsSinceEpoch(1765900000123);
    const QJsonObject coder = full.encodeWithCoder();
    // The time is archived under a key that differs from the field's name; reading and writing
    // must agree on it.
    EXPECT_TRUE(coder.contains(QStringLiteral("apply_time")));
    EXPECT_FALSE(coder.contains(QStringLiteral("time")));
    EXPECT_EQ(ApplyEntity::initWithCoder(coder), full);

    auto& store = InvitationManager::sharedInstance();
    store.addInvitation(full, QStringLiteral("doc"));
    // A record with no fields set is still stored and counted, not skipped.
    store.addInvitation(ApplyEntity {}, QStringLiteral("doc"));
    const auto stored = store.applyEmtitiesWithloginUser(QStringLiteral("doc"));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 2);
    EXPECT_EQ(stored->at(0), full);
    EXPECT_EQ(stored->at(1), ApplyEntity {}); // absent fields read back absent
}

TEST_F(ApplicationStoreTest, RemovingTakesTheFirstMatchAndAbsentValuesNeverMatch)
{
    auto& store = InvitationManager::sharedInstance();
    const QString user = QStringLiteral("doc");
    // A user never written to gives no value, which is not the same as an empty list.
    EXPECT_FALSE(store.applyEmtitiesWithloginUser(user).has_value());
    for (const ApplyEntity& e : { application(QStringLiteral("g1"), QStringLiteral("bob"), QStringLiteral("first")),
             application(std::nullopt, QStringLiteral("bob"), QStringLiteral("no group")),
             application(QStringLiteral("g1"), QStringLiteral("bob"), QStringLiteral("second")),
             application(QStringLiteral("g1"), std::nullopt, QStringLiteral("no receiver")) })
        store.addInvitation(e, user);
    // Same group and receiver under another login, so a removal that ignored the login would take
    // this record too.
    store.addInvitation(
        application(QStringLiteral("g1"), QStringLiteral("bob"), QStringLiteral("other user")), QStringLiteral("doc2"));

    // The cases run on one list, so what is left after one is where the next begins.
    struct Case {
        ApplyEntity removed;
        QStringList left;
    };
    // The first case takes "first" and leaves "second", though both match and the reason given is
    // neither. The next three change nothing: an absent group does not match the record that also
    // lacks one, the same holds for the receiver, and g2 is in no record. Repeating the first case
    // then takes "second".
    const QList<Case> cases {
        { application(QStringLiteral("g1"), QStringLiteral("bob"), {}), { "no group", "second", "no receiver" } },
        { application(std::nullopt, QStringLiteral("bob"), {}), { "no group", "second", "no receiver" } },
        { application(QStringLiteral("g1"), std::nullopt, {}), { "no group", "second", "no receiver" } },
        { application(QStringLiteral("g2"), QStringLiteral("bob"), {}), { "no group", "second", "no receiver" } },
        { application(QStringLiteral("g1"), QStringLiteral("bob"), {}), { "no group", "no receiver" } },
    };
    for (const Case& c : cases) {
        store.removeInvitation(c.removed, user);
        EXPECT_EQ(reasonsOf(user), c.left);
    }
    EXPECT_EQ(reasonsOf(QStringLiteral("doc2")), QStringList { "other user" });
}

TEST_F(ApplicationStoreTest, ALoginNameLikeASessionKeyLeavesTheSessionAlone)
{
    auto& defaults = platform::Services::defaults();
    // The login name below equals this session key, so a store that used the bare name as its key
    // would overwrite the token.
    defaults.setObject(QStringLiteral("userToken"), QStringLiteral("tok-123"));
    InvitationManager::sharedInstance().addInvitation(
        application(QStringLiteral("g"), QStringLiteral("r"), QStringLiteral("x")), QStringLiteral("userToken"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("userToken")), QStringLiteral("tok-123"));
    EXPECT_EQ(reasonsOf(QStringLiteral("userToken")), QStringList { "x" });

    // Whatever is not a list of records reads as nothing, and adding starts a fresh list.
    defaults.setObject(InvitationManager::keyOf(QStringLiteral("broken")), QByteArray("{not json"));
    // Unreadable data gives no value, just as if nothing had been stored.
    EXPECT_FALSE(InvitationManager::sharedInstance().applyEmtitiesWithloginUser(QStringLiteral("broken")));
    InvitationManager::sharedInstance().addInvitation(
        application(QStringLiteral("g"), QStringLiteral("r"), QStringLiteral("y")), QStringLiteral("broken"));
    EXPECT_EQ(reasonsOf(QStringLiteral("broken")), QStringList { "y" });
}

} // namespace
