/*
 * Runs the doctor's chat screen against a real Prosody server, with a second kit on the same
 * server acting as the patient. The fixture starts the server, makes two fresh accounts, signs
 * both in and installs the doctor's kit as the messaging service. A text then travels from one kit
 * through the server to the other, and the delegates record what arrives. The test waits on those
 * records and on the screen's rows, so receipts are checked in both directions over the wire.
 */
#include "Controllers/Chat/ChatViewController.h"
#include "Controllers/Chat/EMChatViewCell.h"
#include "Platform/Services.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "Platform/ui/NavigationController.h"
#include "support/Harness.h"
#include "support/ServerKits.h"

#include <QLabel>

using platform::MessagingMessage;

namespace {

using messaging_test::ProsodyServer;

// What the patient's kit hears, read receipts included.
class PatientEar final : public platform::ChatManagerDelegate {
public:
    void didReceiveMessage(const MessagingMessage& m) override { received << m; }
    void didReceiveHasReadResponse(const QString&, const QString& id) override { readIds << id; }
    // Only the number of finished syncs matters; signedIn takes a count above zero as the sign
    // that the offline messages are through.
    void didFinishedReceiveOfflineMessages(const QList<MessagingMessage>&) override { ++synced; }
    QList<MessagingMessage> received;
    QStringList readIds;
    int synced = 0;
};

// The doctor's chat screen on the app's kit, and a patient's kit, on the private messaging server.
class ChatScreenServerTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(ProsodyServer::shared().ensureStarted()) << "prosody did not start";
        doctorName = newUser("cdoc");
        patientName = newUser("cpat");
        doctor = signedIn(doctorName, doctorEar);
        patient = signedIn(patientName, patientEar);
        // The screen is given a chatter name and no kit, so the doctor's kit has to be installed
        // before a screen is built.
        platform::Services::install<platform::MessagingKit>(std::static_pointer_cast<platform::MessagingKit>(doctor));
    }
    void TearDown() override
    {
        // The ears are members of the fixture, while the installed service may still hold the
        // doctor's kit, so they are taken off before they are destroyed.
        doctor->removeDelegate(&doctorEar);
        patient->removeDelegate(&patientEar);
        WindowTest::TearDown();
    }
    static QString newUser(const char* stem) { return messaging_test::newServerUser(stem); }
    std::shared_ptr<platform::XmppMessagingKit> signedIn(const QString& user, PatientEar& ear)
    {
        return messaging_test::signedInKit(user, tempPath(), ear, [&] { return ear.synced > 0; });
    }
    MessagingMessage text(const QString& to, const QString& words, qint64 timestamp = 0)
    {
        MessagingMessage m;
        m.conversationChatter = to;
        m.to = to;
        m.timestamp = timestamp;
        platform::MessageBody body;
        body.text = words;
        m.bodies << body;
        return m;
    }

    QString doctorName, patientName;
    PatientEar doctorEar, patientEar;
    std::shared_ptr<platform::XmppMessagingKit> doctor, patient;
};

TEST_F(ChatScreenServerTest, StoredHistoryPagesAndReceiptsGoBothWays)
{
    // 25 messages the doctor's store already holds.
    const qint64 start = harness::startOfTestTimeMs() - 7200 * 1000;
    // The messages are 90 seconds apart from two hours back, so the last stands 24 * 90 s = 36
    // minutes after the first and still well before the live texts.
    for (int i = 0; i < 25; ++i) {
        MessagingMessage m = text(patientName, QStringLiteral("旧消息 %1").arg(i), start + i * 90000);
        m.messageId = QStringLiteral("old-%1").arg(i);
        // text() addresses the patient; sender and receiver are turned round to make the message
        // incoming, while the conversation stays the patient's.
        m.from = patientName;
        m.to = doctorName;
        // Already acknowledged, so the history calls for no receipts of its own.
        m.isReadAcked = true;
        m.deliveryState = platform::MessageDeliveryState::Delivered;
        ASSERT_TRUE(doctor->insertMessage(m));
    }
    auto* root = new platform::ViewController;
    BaseNaviViewController* stack = showInNavigation(root);
    auto* chat = new ChatViewController(patientName, false);
    stack->pushViewController(chat, false);
    settle(400);
    chat->waitForQueue();
    harness::processEvents();
    EXPECT_EQ(chat->messages().size(), 10);
    // The second load brings the last five, and the third finds nothing more and must leave the
    // count alone.
    for (const int expected : { 20, 25, 25 }) {
        chat->loadMore();
        chat->waitForQueue();
        harness::processEvents();
        EXPECT_EQ(chat->messages().size(), expected);
    }

    // The patient's text is acknowledged as soon as it shows.
    const MessagingMessage asked = patient->sendMessage(text(doctorName, QStringLiteral("医生您好")));
    ASSERT_TRUE(harness::waitUntil([&] { return patientEar.readIds.contains(asked.messageId); }, 10000));
    chat->waitForQueue();
    harness::processEvents();
    EXPECT_EQ(chat->dataSource().last().model->content, QStringLiteral("医生您好"));

    // The doctor's answer shows "read" once the patient reads it.
    chat->didSendText(QStringLiteral("您好，请讲"));
    ASSERT_TRUE(harness::waitUntil([&] { return patientEar.received.size() == 1; }, 10000));
    // The receipt is made from the copy the patient received, so it names the id that came over
    // the server.
    patient->sendHasReadResponse(patientEar.received.first());
    ASSERT_TRUE(harness::waitUntil([&] { return chat->dataSource().last().model->message.isReadAcked; }, 10000));
    settle(500); // the table scrolls to the new row
    auto* cell = dynamic_cast<EMChatViewCell*>(chat->tableView()->cellForRowAtIndexPath(
        platform::IndexPath::indexPathForRow(int(chat->dataSource().size()) - 1, 0)));
    ASSERT_NE(cell, nullptr);
    // Visibility is asked relative to the cell, so the answer does not depend on the window itself
    // being shown.
    EXPECT_TRUE(cell->hasRead() && cell->hasRead()->isVisibleTo(cell));
    harness::screenshot(window, QStringLiteral("chat_read_mark"));
}

} // namespace
