/*
 * Prepares everything the chat list tests share: a signed-in user, default answers for the list's
 * requests, and the list inside a tab bar. A test signs in, sets its answers or messages, calls
 * showTabs() and then reads rows(), cellAt() or badge(). These readers, and refresh(), go through
 * pointers that showTabs() fills, so they must not be used before it. Answers changed later reach
 * the list after refresh().
 */
#pragma once

#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/QRVBadgeView.h"
#include "Controllers/Base/TabbarButton.h"
#include "Controllers/Chat/ChatListCell.h"
#include "Controllers/Chat/ChatListViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QJsonObject>

namespace chatlisttest {

using platform::Services;
using standin::Answer;

// The chat tab of a signed-in doctor (101, 李明, messaging name doc_101) or clinic manager inside the
// root tab bar, against the fake server and the fake messaging kit.
class ChatListTest : public harness::WindowTest {
public:
    // A row as the tests compare it: its kind and its name.
    struct Row {
        ChatListRowKind kind;
        QString name;
        // Lets whole lists of rows be compared in one expectation.
        bool operator==(const Row&) const = default;
    };

protected:
    // The base class goes first because the kits and the server are used right after it. The
    // list's requests then get empty but valid answers, which a test overrides where it needs
    // content, and a lookup of a messaging user is answered with 404.
    void SetUp() override
    {
        WindowTest::SetUp();
        kits().messaging->loggedIn = true;
        kits().messaging->username = QStringLiteral("doc_101");
        answerNews({});
        answerRequests({});
        answerSystem(QJsonObject { { "content", "" } });
        server().on(QStringLiteral("api/friend/easemob"), Answer::envelope(QJsonValue::Undefined, 404, "无此用户"));
    }
    // The makers are static and would outlive the test, together with whatever their closures
    // captured. They are emptied before the base class tears down the rest.
    void TearDown() override
    {
        ChatListViewController::setChatScreenMaker({});
        ChatListViewController::setNewsScreenMaker({});
        ChatListViewController::setMessageCenterMaker({});
        WindowTest::TearDown();
    }

    // The id is stored twice, as text in the defaults and as a number in the model, and the
    // messaging name repeats the one given to the kit in SetUp(). These have to agree for the
    // doctor to be recognised as the same person. A different group name can be passed in.
    void signInAsDoctor(const QString& groupName = QStringLiteral("grp_101"))
    {
        auto& d = Services::defaults();
        d.setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-101"));
        d.setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("doctor"));
        d.setObject(QString::fromLatin1(SessionKeys::doctorId), QStringLiteral("101"));
        DoctorInfoModel own;
        own.id = 101;
        own.realname = QStringLiteral("李明");
        own.easemobusername = QStringLiteral("doc_101");
        own.easemobgroupname = groupName;
        AccountTool::storeDoctorInfo(own);
    }
    // Stores a manager id and no doctor id. The messaging kit keeps the name doc_101 from SetUp()
    // unless a test changes it.
    void signInAsManager()
    {
        auto& d = Services::defaults();
        d.setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-201"));
        d.setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("manager"));
        d.setObject(QString::fromLatin1(SessionKeys::managerId), QStringLiteral("201"));
        ManagerinfoModel own;
        own.id = 201;
        own.realname = QStringLiteral("王芳");
        own.avatar = QStringLiteral("http://127.0.0.1:1/m.png");
        AccountTool::storeManagerInfo(own);
    }

    // The tab bar with the chat tab first; waits for the three answers of its appearance.
    ChatListViewController* showTabs()
    {
        // Created outside the factory so that the test keeps a pointer to it; the factory merely
        // hands it over as the first tab.
        auto* chat = new ChatListViewController;
        tabs = new BaseTabBarViewController([chat](bool) {
            return QList<platform::ViewController*> { chat, new BaseViewController, new BaseViewController,
                new BaseViewController };
        });
        show(tabs);
        screen = chat;
        // An ASSERT cannot be used here, as it requires a function that returns void. After a
        // timeout the test therefore carries on with a recorded failure.
        EXPECT_TRUE(waitForAnswers());
        return chat;
    }
    // Waits until every request of the three sent so far has been answered and the rows rebuilt.
    bool waitForAnswers()
    {
        const bool idle = waitForServerIdle();
        // Runs after the server is idle, so that answers already sent are also handled on this
        // side. The returned value speaks for the server alone.
        harness::processEvents();
        return idle;
    }
    // Sends the three requests again and waits for them. The result of the wait is dropped, so a
    // timeout shows up only in the checks that follow.
    void refresh()
    {
        screen->requestNews();
        screen->addFriendRequset();
        screen->requestSystemMessage();
        waitForAnswers();
    }

    // Like the two helpers after it, this changes what the server says and not what the list
    // shows; rows already built stay until the next request.
    void answerNews(const QJsonArray& channels)
    {
        server().on(QStringLiteral("api/channel/list"), Answer::envelope(channels));
    }
    void answerRequests(const QJsonArray& requests)
    {
        server().on(QStringLiteral("api/friend/pend-invite"), Answer::envelope(requests));
    }
    void answerSystem(const QJsonObject& data)
    {
        server().on(QStringLiteral("api/information/count"), Answer::envelope(data));
    }

    // The article title is built from the name: a channel called 医学 gets 医学的新文章.
    static QJsonObject channel(int id, const QString& name, const QString& time, int unread)
    {
        return { { "id", id }, { "name", name }, { "file_url", "" }, { "article_title", name + "的新文章" },
            { "article_time", time }, { "unreadCount", unread } };
    }
    // User data derive from the request's id: id 7 comes from user 107 with the messaging name
    // doc_107. Id 1 would yield 101, the signed-in doctor, so other ids keep the two apart.
    static QJsonObject request(int id, const QString& name, const QString& createdAt)
    {
        const QJsonObject user { { "id", 100 + id }, { "realname", name }, { "mobile", "1380000000" }, { "avatar", "" },
            { "easemobusername", QStringLiteral("doc_%1").arg(100 + id) } };
        return { { "id", id }, { "user_id", 100 + id }, { "target_id", 101 }, { "status", 0 },
            { "created_at", createdAt }, { "user", user } };
    }

    // A received message; `unread` leaves it unread.
    platform::MessagingMessage message(const QString& chatter, const QString& id, qint64 timestamp,
        platform::MessageBody body, bool unread = false,
        platform::MessagingConversationType type = platform::MessagingConversationType::Chat)
    {
        platform::MessagingMessage m;
        m.messageId = id;
        // The peer is both the conversation and the sender, which is what makes the message a
        // received one.
        m.conversationChatter = chatter;
        m.from = chatter;
        m.to = QStringLiteral("doc_101");
        m.timestamp = timestamp;
        m.isRead = !unread;
        m.messageType = type;
        m.bodies = { body };
        return m;
    }
    static platform::MessageBody text(const QString& t)
    {
        platform::MessageBody b;
        b.type = platform::MessageBodyType::Text;
        b.text = t;
        return b;
    }
    // A single chat whose peer's name and picture are kept on the conversation already.
    void addNamedChat(const QString& chatter, const QString& name, qint64 timestamp, int unread = 0)
    {
        auto& kit = *kits().messaging;
        // At least one message is inserted, so an unread count of 0 still leaves a conversation
        // with one read message. A count of 3 gives three unread ones at t, t - 1 and t - 2, the
        // newest ending in "-0".
        for (int i = 0; i < std::max(1, unread); ++i)
            kit.insertMessage(message(chatter, QStringLiteral("%1-%2").arg(chatter).arg(i), timestamp - i,
                text(QStringLiteral("你好")), i < unread));
        kit.setConversationExt(chatter, { { "qrv_username", name }, { "qrv_imageUrl", "" } });
    }

    QList<Row> rows() const
    {
        QList<Row> out;
        for (const ChatListMessageModelPtr& r : screen->dataSource())
            out << Row { r->modelType, r->name() };
        return out;
    }
    // Returns the first row of the kind, or null when there is none, so check the result before
    // using it.
    ChatListMessageModelPtr rowOf(ChatListRowKind kind) const
    {
        for (const ChatListMessageModelPtr& r : screen->dataSource())
            if (r->modelType == kind)
                return r;
        return nullptr;
    }
    // Reads the number on the tab bar's button, which is separate from the counts on the rows.
    qint64 badge() const { return tabs->chatListButton()->badgeView()->unreadCount(); }
    // Looks in section 0. The result is null if the table has no cell there or the cell is of
    // another class.
    ChatListCell* cellAt(int row) const
    {
        return qobject_cast<ChatListCell*>(screen->tableView()->cellForRowAtIndexPath({ 0, row }));
    }
    platform::NavigationController* nav() const { return screen->navigationController(); }

    // These turn null when the window destroys its screens, instead of dangling.
    QPointer<BaseTabBarViewController> tabs;
    QPointer<ChatListViewController> screen;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// fixture. A failed comparison then prints a row as its kind's number, a colon and its name.
inline void PrintTo(const ChatListTest::Row& row, std::ostream* os)
{
    *os << int(row.kind) << ':' << row.name.toStdString();
}

} // namespace chatlisttest
