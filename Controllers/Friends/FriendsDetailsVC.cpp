/*
 * Shows one person's details and offers the step that fits how the screen was opened: invite, add
 * as a friend, or agree to a request. The caller sets the flag and data first; viewDidLoad loads
 * the user's own data, and initUI then builds the common views and changes texts, layout and
 * button by flag. Invitations leave through the share sheet, while adding and agreeing are
 * requests answered in onRequestFinished. Agreeing to a request addressed to the user also sends a
 * greeting, after which a helper object removes the local conversation.
 */
#include "Controllers/Friends/FriendsDetailsVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Friends/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Media/ChatSendHelper.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"
#include "Session/AccountTool.h"

#include <QApplication>
#include <QPainterPath>

namespace {

constexpr auto kFriendPlaceholder = "docDefault";

// Removes the local conversations with the requester once the greeting's send has ended: removing
// them while the kit still sends the message would race the kit's own store. It outlives the screen,
// which closes a second later, and deletes itself when done.
class GreetingCleanup final : public platform::ChatManagerDelegate {
public:
    static void start(const QString& messageId, const QString& requester)
    {
        // No one keeps the pointer: the kit's calls drive the object, and finish removes and
        // deletes it.
        auto* cleanup = new GreetingCleanup(messageId, requester);
        platform::Services::get<platform::MessagingKit>().addDelegate(cleanup);
    }

    void didUpdateDeliveryState(const platform::MessagingMessage& message) override
    {
        // The kit reports on other messages too, so the id is compared first. Intermediate states
        // are passed over; only delivery or failure ends the wait.
        if (message.messageId == m_messageId
            && (message.deliveryState == platform::MessageDeliveryState::Delivered
                || message.deliveryState == platform::MessageDeliveryState::Failure))
            finish();
    }
    void didFailToSendMessage(const QString& messageId, const QString&, const platform::MessagingError&) override
    {
        if (messageId == m_messageId)
            finish();
    }

private:
    GreetingCleanup(QString messageId, QString requester)
        : m_messageId(std::move(messageId))
        , m_requester(std::move(requester))
    {
    }

    void finish()
    {
        // A failed send can be reported through both callbacks, and a second pass would queue a
        // second delete.
        if (m_done)
            return;
        m_done = true;
        auto& kit = platform::Services::get<platform::MessagingKit>();
        kit.removeDelegate(this);
        QStringList chatters;
        // Names are compared without regard to case, but collected as the kit spells them, since
        // those are handed back for removal. Collecting first also avoids changing the list while
        // walking through it.
        for (const platform::MessagingConversation& c : kit.conversations())
            if (c.chatter.toLower() == m_requester.toLower())
                chatters << c.chatter;
        if (!chatters.isEmpty())
            kit.removeConversations(chatters, true);
        // Not from inside the kit's own call to this delegate.
        QMetaObject::invokeMethod(
            qApp, [this] { delete this; }, Qt::QueuedConnection);
    }

    QString m_messageId;
    QString m_requester;
    bool m_done = false;
};

QString phoneText(const QString& mobile)
{
    return QStringLiteral("手机号：%1").arg(mobile);
}

QWidget* whiteRow(QWidget* parent, const QRect& frame)
{
    auto* row = new QWidget(parent);
    row->setGeometry(frame);
    fillBackground(row, Palette::kWhite);
    // One hairline along the top and one along the bottom. In a row of 44 the lower one starts at
    // 43.5, and toAlignedRect widens it to the full pixel from 43 to 44.
    for (const qreal y : { 0.0, frame.height() - 0.5 }) {
        auto* line = new QWidget(row);
        line->setGeometry(QRectF(0, y, frame.width(), 0.5).toAlignedRect());
        fillBackground(line, FriendsStyle::kHairline);
    }
    return row;
}

} // namespace

FriendsDetailsVC::FriendsDetailsVC(QWidget* parent)
    : BaseViewController(parent)
{
}

FriendsDetailsVC::~FriendsDetailsVC() = default;

void FriendsDetailsVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The link and name go into the invitation text of getShareConten; they stay empty without an
    // account record.
    if (AccountTool::isDoctor()) {
        if (const auto own = AccountTool::doctorInfo()) {
            m_link = own->link;
            m_nameInfo = own->realname;
        }
    } else if (const auto own = AccountTool::managerInfo()) {
        m_link = own->link;
        m_nameInfo = own->realname;
    }
    // Must precede initUI, which uses this id to choose which party of the request is shown.
    m_userId = FriendRequestListModel::currentOwnId();
    initUI();
}

// Places the button 20 below the message row as it stands at the time of the call. A branch that
// uses compactLayout must therefore call it first, or the button stays at the old height.
platform::Button* FriendsDetailsVC::greenButton(const QString& title, void (FriendsDetailsVC::*action)())
{
    platform::Button* button = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(title);
    button->setParent(this);
    button->move(10, m_messageRow->geometry().bottom() + 1 + 20);
    button->show();
    connect(button, &platform::Button::clicked, this, [this, action] { (this->*action)(); });
    return button;
}

void FriendsDetailsVC::initUI()
{
    setCustomLabP(QStringLiteral("详细资料"));
    backBtn();
    hideKeyboardByTapGesture();
    setSubViewExternNone();
    fillBackground(this, AppStyle::kBackground);
    const int W = platform::MainScreen::main().width();

    m_notice = new InsetsLabel(QMarginsF(10, 5, 10, 5), this);
    m_notice->setObjectName(QStringLiteral("inviteNotice"));
    styleLabel(m_notice, FriendsStyle::kNotice);
    m_notice->setText(QString::fromUtf8(kNoticeText));
    m_notice->setStyleSheet(FriendsStyle::noticeFrameSheet());
    // The text wraps at the label's width W - 20 less the side insets of 10 each, so 280 on a
    // screen 320 wide. The added 20 covers the top and bottom insets of 5 and leaves 10 to spare.
    const int noticeHeight = wrappedTextHeight(m_notice->font(), m_notice->text(), W - 20 - 20) + 20;
    m_notice->setGeometry(10, 10, W - 20, noticeHeight);

    m_card = whiteRow(this, QRect(0, m_notice->geometry().bottom() + 1 + 10, W, 80));
    m_avatarView = new QLabel(m_card);
    m_avatarView->setGeometry(10, 10, 60, 60);
    m_avatarView->setScaledContents(true);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 60, 60));
    // The mask clips the square label to a circle 60 across, whatever picture is loaded later.
    m_avatarView->setMask(QRegion(circle.toFillPolygon().toPolygon()));
    m_nameLabel = plainLabel(m_card, QString(), FriendsStyle::kName, QRect(75, 15, W - 90, 20));
    m_phoneLabel = plainLabel(m_card, QString(), FriendsStyle::kPhone, QRect(75, 40, W - 90, 20));

    m_messageRow = whiteRow(this, QRect(0, m_card->geometry().bottom() + 1 + 10, W, 44));
    m_messageLabel
        = plainLabel(m_messageRow, QStringLiteral("我给对方留言:"), FriendsStyle::kMessageLabel, QRect(10, 0, 110, 44));
    m_texF
        = textField(m_messageRow, QStringLiteral("留言"), QStringLiteral("例如：我是小岚"), QRect(122, 0, W - 122, 44));
    m_texF->setFrame(false);
    m_texF->setFont(AppStyle::systemFont(16));

    m_invite = greenButton(QStringLiteral("发送邀请"), &FriendsDetailsVC::reviewBtnClick);
    // m_action holds the button in use; the branches below hide the former one before replacing
    // it.
    m_action = m_invite;

    if (m_flag == kFlagAddressBook) {
        RemoteImage::setImage(m_avatarView, m_bookModel.avatar, QString::fromLatin1(kFriendPlaceholder));
        m_nameLabel->setText(m_bookModel.realname);
        m_phoneLabel->setText(phoneText(m_bookModel.mobile));
    }
    // Tested apart from the flag, so a registered contact from the address book keeps the name and
    // picture set above and gets the add button instead of the invitation.
    if (m_isRegistQuordoc == kRegistered) {
        compactLayout();
        m_invite->hide();
        m_action = greenButton(QStringLiteral("添加为好友"), &FriendsDetailsVC::reviewBtnClick3);
    }
    if (m_flag == kFlagAdd) {
        RemoteImage::setImage(m_avatarView, m_avatar, QString::fromLatin1(kFriendPlaceholder));
        m_nameLabel->setText(m_name);
        m_phoneLabel->setText(phoneText(m_mobile));
        compactLayout();
        m_invite->hide();
        // The registered branch may already have put its own button in the same place; left
        // visible, it would lie under the new one.
        if (m_action != m_invite)
            m_action->hide();
        m_action = greenButton(QStringLiteral("添加为好友"), &FriendsDetailsVC::reviewBtnClick4);
    } else if (m_flag == kFlagAgree) {
        compactLayout();
        RemoteImage::setImage(m_avatarView, m_model.shownAvatar(m_userId), QString::fromLatin1(kFriendPlaceholder));
        m_nameLabel->setText(m_model.shownRealname(m_userId));
        m_phoneLabel->setText(phoneText(m_model.shownMobile(m_userId)));
        m_messageLabel->setText(QStringLiteral("对方给我留言:"));
        m_texF->setPlaceholderText(QString());
        // In this mode the field shows the requester's remark, so it is made read-only and loses
        // its example text.
        m_texF->setText(m_model.remark);
        m_texF->setReadOnly(true);
        m_invite->hide();
        if (m_action != m_invite)
            m_action->hide();
        m_action = greenButton(QStringLiteral("同意添加为好友"), &FriendsDetailsVC::reviewBtnClick2);
    }
}

// Closes the gap the hidden notice leaves. The card moves to 10 and ends at 90, the message row
// then starts at 100 and ends at 144, and the button sits at 164.
void FriendsDetailsVC::compactLayout()
{
    m_notice->hide();
    m_card->move(0, 10);
    m_messageRow->move(0, m_card->geometry().bottom() + 1 + 10);
    m_invite->move(10, m_messageRow->geometry().bottom() + 1 + 20);
}

void FriendsDetailsVC::reviewBtnClick()
{
    hideKeyBoard();
    addSheetView();
}

void FriendsDetailsVC::addSheetView()
{
    m_sheet = CustomActionSheet::showInvitation(this);
}

// The order follows the invitation sheet: 0 shares by WeChat, 1 by SMS and 2 by QQ. Other indexes
// do nothing.
void FriendsDetailsVC::choseAtIndex(int index)
{
    switch (index) {
    case 0:
        sendFriendsContent();
        break;
    case 1:
        sendSMSContent();
        break;
    case 2:
        QQ();
        break;
    default:
        break;
    }
}

QString FriendsDetailsVC::getShareConten() const
{
    // The field exists only after initUI; before that the text is built without a remark.
    const QString remark = m_texF ? m_texF->text() : QString();
    if (!remark.isEmpty())
        return QStringLiteral("%1邀请您成为TA的好友，请您确认。对方留言：%2。查看详情：%3【ziz】")
            .arg(m_nameInfo, remark, m_link);
    return QStringLiteral("%1邀请您成为TA的好友，请您确认。查看详情：%2【ziz】").arg(m_nameInfo, m_link);
}

void FriendsDetailsVC::sendFriendsContent()
{
    PageShare::sendWeChat(false, getShareConten(), [this](const QString& text) { showMbHudWithInfo(text); });
}

void FriendsDetailsVC::sendSMSContent()
{
    PageShare::sendSms(getShareConten(), PageShare::hudOn(this));
}

void FriendsDetailsVC::QQ()
{
    // QQ returns its result code directly, while the WeChat and SMS calls are given a callback for
    // their messages.
    handleSendResult(PageShare::sendQQ(getShareConten()));
}

void FriendsDetailsVC::handleSendResult(int sendResult)
{
    const QString message = PageShare::qqResultMessage(sendResult);
    // An empty message means there is nothing to tell the user about this result.
    if (!message.isEmpty())
        showMbHudWithInfo(message);
}

// Shared by the two add buttons, which differ only in the source of the number: the address book
// record or the search result. The remark goes along even when it is empty.
void FriendsDetailsVC::sendAdd(const QString& mobile)
{
    post(kTagAdd, endpoint::friend_::add, RecordClass::of<FriendRequestListModel>(),
        valueKeys(AccountTool::token(), "access_token", mobile, "mobile", m_texF->text(), "remark"));
}

void FriendsDetailsVC::reviewBtnClick2()
{
    // Sends the id of the request itself, not of a person; the reply comes back under kTagAgree.
    post(kTagAgree, endpoint::friend_::agree, nullptr,
        valueKeys(AccountTool::token(), "access_token", m_model.id, "invite_id"));
}

void FriendsDetailsVC::reviewBtnClick3()
{
    sendAdd(m_bookModel.mobile);
}

void FriendsDetailsVC::reviewBtnClick4()
{
    sendAdd(m_mobile);
}

// Here the user is the target and the requester is the user record, so the message goes to the
// requester and carries the name and avatar of the agreeing side.
void FriendsDetailsVC::greetRequester()
{
    const UserModel& requester = m_model.user;
    const TargetModel& agreeing = m_model.target;
    const QVariantMap ext { { QStringLiteral("isFristMessage"), QStringLiteral("isFristMessage") },
        { QStringLiteral("real_name"), agreeing.realname }, { QStringLiteral("head_image"), agreeing.avatar } };
    const platform::MessagingMessage sent = ChatSendHelper::sendTextMessageWithString(
        QString::fromUtf8(kGreetingText).arg(agreeing.realname), requester.easemobusername, false, false, ext);
    // Started after sending because the cleanup recognizes its message by the id that the send
    // returns.
    GreetingCleanup::start(sent.messageId, requester.easemobusername);
}

void FriendsDetailsVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kTagAdd)) {
        if (status == 200) {
            showMbHudWithInfo(QStringLiteral("添加成功"));
            // The delay leaves the message readable before the screen closes.
            popAfter(kCloseDelayMs);
        } else if (msg && !msg->isEmpty()) {
            showMbHudWithInfo(*msg);
        }
        return;
    }
    if (tag != QLatin1String(kTagAgree))
        return;
    if (status != 200) {
        // A failed agreement shows the fixed text whatever msg says, and the screen stays open for
        // another try.
        showMbHudWithInfo(kFailureText);
        return;
    }
    platform::Services::statusHud().showSuccess(QStringLiteral("操作成功"));
    // Only the person who was asked greets the other. An unknown own id also sends nothing, and
    // testing it first keeps the empty optional from being read.
    if (m_userId && *m_userId == m_model.target_id)
        greetRequester();
    popAfter(kCloseDelayMs);
}
