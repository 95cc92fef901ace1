/*
 * Follows contacts from the device to the friend list: vCard text is read into people, each person
 * gives one name and one phone, the pairs go to the match request, and the answer is sorted into
 * lettered sections. The first three tests call static functions and need no screen. The screen
 * tests hold back the address book's answer until they give it themselves, so the loading state
 * can be checked before anything is sent.
 */
#include "FriendsFixture.h"

#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Friends/MobileAddressBookVC.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Platform/ui/Button.h"

#include <QRandomGenerator>
#include <QUrl>

namespace friendstest {
namespace {

using platform::AddressBookPerson;

TEST(AddressBookContacts, NamesAndPhonesAsSent)
{
    // A name is the first name followed by the last name with nothing between, or 无名 when both are
    // empty. An ASCII comma becomes a full-width one, because commas separate the names in the
    // match request. For the phone the first number is taken and its hyphens are removed, so
    // 138-0000-0002 becomes 13800000002.
    const struct {
        AddressBookPerson person;
        const char* name;
        const char* phone;
    } cases[] = {
        { { "小明", "王", { "13800000001" } }, "小明王", "13800000001" },
        { { "", "王", { "138-0000-0002", "13900000000" } }, "王", "13800000002" },
        { { "", "", { "13800000003" } }, "无名", "13800000003" },
        { { "Li", "", { "+8613800000004" } }, "Li", " " },
        { { "Li", "", { "+86-138-0000-0004" } }, "Li", " " },
        { { "Li", "", { "23800000005" } }, "Li", " " },
        { { "Li", "", { "010-1234-5678" } }, "Li", " " },
        { { "Li", "", {} }, "Li", " " },
        { { "Smith, Jr.", "", { "13800000006" } }, "Smith， Jr.", "13800000006" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MobileAddressBookVC::nameOf(c.person), QString::fromUtf8(c.name));
        // A number that does not qualify becomes a single space, not an empty text. Eleven digits
        // are not enough: 23800000005 starts with 2 and 010-1234-5678 with 0, and both are
        // refused, as is the +86 form.
        EXPECT_EQ(MobileAddressBookVC::phoneOf(c.person), QString::fromUtf8(c.phone));
    }
}

TEST(AddressBookContacts, SectionsPutHashLastAndKeepEqualNamesApart)
{
    QList<MobileAddessBookModel> people;
    // Two people share the name 王医生 under different numbers, while 1abc and the empty name have no
    // letter to stand under.
    for (const auto& [name, mobile] :
        QList<QPair<QString, QString>> { { "王医生", "13800000001" }, { "1abc", "13800000002" },
            { "阿明", "13800000003" }, { "王医生", "13800000004" }, { "", "13800000005" }, { "Zoe", "13800000006" } }) {
        MobileAddessBookModel m;
        m.realname = name;
        m.mobile = mobile;
        people << m;
    }
    const MobileAddressBookVC::Sections sections = MobileAddressBookVC::sortingArray(people);
    // Letters without people are left out, and # comes last although its character code is below
    // that of A.
    EXPECT_EQ(sections.letters, QStringList({ "A", "W", "Z", "#" }));
    ASSERT_EQ(sections.records.size(), 4);
    QStringList wang;
    for (const auto& r : sections.records[1])
        wang << r.mobile;
    // Both stay, in input order. Grouping by name as a unique key would lose one of them.
    EXPECT_EQ(wang, QStringList({ "13800000001", "13800000004" }));
    EXPECT_EQ(sections.records[3].size(), 2);
}

TEST(AddressBookFiles, ReadsVCardVersionsAndSurvivesGarbage)
{
    // The cards cover a quoted-printable name, an escaped comma, a phone with a group prefix, a
    // phone given as a tel: value and a card with FN alone. The line that starts with a space
    // continues the long photo line, so it must not be read as a property of its own.
    const QByteArray cards = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E5=B0=8F=E6=98=8E;;;\r\n"
                             "TEL;CELL:138-0000-0001\r\nTEL;HOME:010-1234\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith\\, Jr.;John;;;\r\nFN:John Smith\\, Jr.\r\n"
                             "PHOTO;ENCODING=b;TYPE=JPEG:"
        + QByteArray(20000, 'A').toBase64().left(20000) + "\r\n AAAA\r\n"
        + "item1.TEL;TYPE=CELL:+86 138 0000 0002\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\r\nVERSION:4.0\r\nN:陈;静;;;\r\nFN:陈静\r\nTEL;VALUE=uri;TYPE=\"voice,cell\":tel:13800000003\r\n"
          "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Only Display\r\nEND:VCARD\r\n";
    const QList<AddressBookPerson> people = platform::AddressBook::readVCards(cards);
    ASSERT_EQ(people.size(), 4);
    // Phones are kept as written here, hyphens included; phoneOf() cleans them later.
    EXPECT_EQ(people[0], (AddressBookPerson { "小明", "王", { "138-0000-0001", "010-1234" } }));
    // N takes precedence over FN, which would have given the whole display name as one text.
    EXPECT_EQ(people[1], (AddressBookPerson { "John", "Smith, Jr.", { "+86 138 0000 0002" } }));
    EXPECT_EQ(people[2], (AddressBookPerson { "静", "陈", { "13800000003" } }));
    // Without N the display name goes into firstName and lastName stays empty.
    EXPECT_EQ(people[3], (AddressBookPerson { "Only Display", "", {} }));

    QByteArray random(1 << 20, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(7);
    gen.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    EXPECT_TRUE(platform::AddressBook::readVCards(random).isEmpty());
    // The name is 10 << 20 bytes, or 10 MiB, long. The card still counts as a person, but the name
    // is dropped.
    const QByteArray huge = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + QByteArray(10 << 20, 'a') + "\r\nEND:VCARD\r\n";
    const QList<AddressBookPerson> one = platform::AddressBook::readVCards(huge);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0].firstName.isEmpty());
}

class AddressBookScreenTest : public FriendsTest {
protected:
    MobileAddressBookVC* open() { return push(new MobileAddressBookVC); }
    // hudShow() may be null, so the pointer is tested before its state is read.
    static bool hudShown(MobileAddressBookVC* screen) { return screen->hudShow() && screen->hudShow()->isShowing(); }
};

TEST_F(AddressBookScreenTest, ARefusalSendsNothingAndAnEmptyBookIsSentEmpty)
{
    server().on(QStringLiteral("/api/friend/match"), Answer::envelope(QJsonArray {}));
    for (const bool refuse : { true, false }) {
        SCOPED_TRACE(refuse);
        // Clearing the log each round keeps the checks for an empty log and for entry [0] on this
        // round's requests.
        server().clearLog();
        MobileAddressBookVC* screen = open();
        EXPECT_TRUE(hudShown(screen));
        ASSERT_TRUE(addressBook->isAsking());
        // nullopt means that access was refused, an empty list that the book was read and holds no
        // one. They must stay distinct, since the second still sends a request.
        addressBook->answer(refuse ? std::nullopt : std::optional(QList<AddressBookPerson>()));
        if (refuse) {
            settle(0);
            EXPECT_EQ(textHuds(), QStringList({ "无法读取通讯录" }));
            ASSERT_TRUE(waitForServerIdle());
            EXPECT_TRUE(server().requestsTo(QStringLiteral("/api/friend/match")).isEmpty());
        } else {
            ASSERT_TRUE(waitForRequests(QStringLiteral("/api/friend/match")));
            const auto sent = server().requestsTo(QStringLiteral("/api/friend/match"))[0];
            // The name and mobile fields are present even when they have nothing to carry.
            EXPECT_EQ(sent.keys(), QStringList({ "access_token", "name", "mobile", "ver" }));
            EXPECT_EQ(sent.field("name"), "");
            EXPECT_EQ(sent.field("mobile"), "");
            ASSERT_TRUE(waitForServerIdle());
            settle(0);
            EXPECT_TRUE(textHuds().isEmpty());
            EXPECT_TRUE(screen->pyDataSource().isEmpty());
        }
        EXPECT_FALSE(hudShown(screen));
        nav->popViewController(false);
        settle(2000);
    }
    EXPECT_EQ(addressBook->requests, 2);
}

TEST_F(AddressBookScreenTest, MatchSendsPairsAndListsTheAnswerInSections)
{
    // The name is percent-encoded in the answer, so the sections A and W checked below come out
    // right only if the screen decodes it.
    const auto record = [](const QString& name, const QString& mobile, int status) {
        return QJsonObject { { "realname", QString::fromLatin1(QUrl::toPercentEncoding(name)) }, { "mobile", mobile },
            { "avatar", "" }, { "status", status } };
    };
    // Status 2 is already a friend, 1 is registered and 0 is not registered. Tom has a single
    // space as phone, the same mark that phoneOf() gives for a missing number.
    server().on(QStringLiteral("/api/friend/match"),
        Answer::envelope(QJsonArray { record("王医生", "13800000001", 2), record("1号", "13800000002", 0),
            record("阿明", "13800000003", 1), record("Tom", " ", 0) }));
    MobileAddressBookVC* screen = open();
    addressBook->answer(QList<AddressBookPerson> {
        { "医生", "王", { "138-0000-0001" } }, { "1号", "", {} }, { "Smith, Jr.", "", { "+8613800000004" } } });
    ASSERT_TRUE(waitForRequests(QStringLiteral("/api/friend/match")));
    const auto sent = server().requestsTo(QStringLiteral("/api/friend/match"))[0];
    // The service cuts the names at "," before it unescapes each one.
    QStringList names;
    for (const QString& escaped : sent.field("name").split(u','))
        names << QUrl::fromPercentEncoding(escaped.toUtf8());
    EXPECT_EQ(names, QStringList({ "医生王", "1号", "Smith， Jr." }));
    // The person without a phone and the one with +86 each send a space, so three names still pair
    // with three phones by position.
    EXPECT_EQ(sent.field("mobile"), "13800000001, , ");
    ASSERT_TRUE(harness::waitUntil([&] { return screen->pyDataSource().size() == 4; }));
    EXPECT_FALSE(hudShown(screen));
    EXPECT_EQ(screen->pyDataSource(), QStringList({ "A", "T", "W", "#" }));
    settle(600);
    harness::screenshot(window, QStringLiteral("friends_address_book"));

    const auto press = [&](const MobileAddessBookModel& m) {
        screen->senderModelOfAddessBook(m);
        settle(400);
    };
    // Section 2 is W with 王医生, and section 1 is T with Tom. Tom has status 0 like 1号, which does
    // open a screen, so it is the blank phone that stops him.
    press(screen->dataSource()[2][0]);
    EXPECT_EQ(textHuds(), QStringList({ "已是您的好友" }));
    settle(2000);
    press(screen->dataSource()[1][0]);
    EXPECT_EQ(textHuds(), QStringList({ "此人没有手机号码，无法添加" }));
    settle(2000);
    EXPECT_EQ(top(), screen);
    // Section 0 holds 阿明 with status 1 and section 3 holds 1号 with status 0; the notice shows for
    // the second alone.
    for (const auto& [section, registered] :
        QList<QPair<int, int>> { { 0, FriendsDetailsVC::kRegistered }, { 3, FriendsDetailsVC::kNotRegistered } }) {
        press(screen->dataSource()[section][0]);
        auto* details = qobject_cast<FriendsDetailsVC*>(top());
        ASSERT_TRUE(details);
        EXPECT_EQ(details->flag(), FriendsDetailsVC::kFlagAddressBook);
        EXPECT_EQ(details->notice()->isVisible(), registered == FriendsDetailsVC::kNotRegistered);
        nav->popViewController(false);
        settle(400);
    }
}

} // namespace
} // namespace friendstest
