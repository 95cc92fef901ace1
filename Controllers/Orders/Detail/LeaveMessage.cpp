/*
 * Lets the user write a message on an order and sends it, for a cancellation or a refused refund
 * after changing the order itself. Those two kinds take two requests in sequence: the order
 * request goes first, and its success starts the message request from onRequestFinished(). Two
 * flags steer this: one blocks sending while a request is under way, the other records that the
 * order has already been changed. The kind and the order must be set beforehand, the kind before
 * the view loads.
 */
#include "Controllers/Orders/Detail/LeaveMessage.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/MessageScreenTexts.h"
#include "Controllers/Orders/Detail/MessageSent.h"
#include "Controllers/Orders/Detail/OrderMessagePaths.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

using namespace OrderMessagePaths;

LeaveMessage::LeaveMessage(QWidget* parent)
    : BaseViewController(parent)
{
}

void LeaveMessage::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    m_isOnlyMsg = true;
    static constexpr MessageScreenTextsRow kTexts[] = { { Message, { "留言", "请在这里留言" } },
        { Cancel, MessageScreenTexts::cancel() }, { RefuseRefund, MessageScreenTexts::refuseRefund() } };
    // The kind is read once here for the texts. A kind missing from the table yields empty texts,
    // and then no title is set.
    const MessageScreenTexts texts = messageScreenTextsOf(kTexts, unsigned(m_identyIndex));
    const QString title = texts.titleText();
    const QString placeholder = texts.placeholderText();
    if (!title.isEmpty())
        setCustomLabP(title);
    backBtn();
    setNaviBarButtonItemImage(
        {}, 0, 0, 40, 40, QStringLiteral("提交"), [this] { sendActon(); }, QStringLiteral("right"), Palette::kWhite);

    const int w = DetailRowParts::screenWidth();
    const int h = platform::MainScreen::main().height();
    m_msgTextView = new QPlainTextEdit(this);
    m_msgTextView->setAccessibleName(QStringLiteral("内容"));
    m_msgTextView->setFont(AppStyle::systemFont(17));
    m_msgTextView->setFrameShape(QFrame::NoFrame);
    m_msgTextView->setStyleSheet(OrdersStyle::leaveMessageEditorSheet());
    m_msgTextView->setGeometry(20, 10, w - 40, h - 300);
    // The slot uses the placeholder and the line created below, so the editor's text must not
    // change before both exist.
    connect(m_msgTextView, &QPlainTextEdit::textChanged, this, &LeaveMessage::textViewDidChange);
    m_placeHLab = plainLabel(
        this, placeholder, LabelStyle { .fontSize = 17, .color = DetailRowParts::kGrey }, QRect(25, 10, w - 40, 40));
    // The placeholder lies on top of the editor; letting the mouse through means a click on it
    // still reaches the editor.
    m_placeHLab->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lineImg = DetailRowParts::hairline(this);
    m_lineImg->setGeometry(20, 10 + 30, w - 40, 1);
}

void LeaveMessage::textViewDidChange()
{
    const QString text = m_msgTextView->toPlainText();
    m_placeHLab->setVisible(text.isEmpty());
    const int w = DetailRowParts::screenWidth();
    const int textHeight = wrappedTextHeight(m_msgTextView->font(), text, w - 40);
    // The line follows the text 20 below its measured height, so a text 60 high puts it at 80.
    // Once it would pass the editor's lower edge it stays 8 above that edge, while the text
    // scrolls on.
    int top = textHeight + 20;
    const QRect box = m_msgTextView->geometry();
    if (top + m_lineImg->height() > box.bottom() + 1)
        top = box.bottom() + 1 - 8;
    m_lineImg->move(m_lineImg->x(), top);
}

void LeaveMessage::sendActon()
{
    if (m_busy)
        return;
    if (m_msgTextView->toPlainText().isEmpty()) {
        showMbHudWithInfo(kEmptyText);
        return;
    }
    // The message goes out directly when it is all there is to send, or when an earlier attempt
    // already changed the order and just the message failed. Repeating the order request would
    // cancel or refuse a second time.
    if (m_identyIndex == Message || (!m_isOnlyMsg && (m_identyIndex == Cancel || m_identyIndex == RefuseRefund))) {
        sendMessage();
        return;
    }
    const RequestParams params = valueKeys(AccountTool::token(), "access_token", m_orderModel.id, "order_id");
    if (m_identyIndex == Cancel) {
        m_busy = true;
        post(kConfirmCancel, endpoint::order::cancel, nullptr, params);
    } else if (m_identyIndex == RefuseRefund) {
        m_busy = true;
        post(kRefuseReimburse, endpoint::order::rejectBackPay, nullptr, params);
    }
}

void LeaveMessage::sendMessage()
{
    m_busy = true;
    post(kLeaveMsg, messagePath(), RecordClass::of<MessageAdviceModel>(),
        valueKeys(AccountTool::token(), "access_token", m_orderModel.id, "order_id", m_msgTextView->toPlainText(),
            "content"));
}

void LeaveMessage::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kConfirmCancel) || tag == QLatin1String(kRefuseReimburse)) {
        // Released on both outcomes: after a failure the user can try again, and after a success
        // sendMessage() sets it anew.
        m_busy = false;
        if (status == 200) {
            // Must be recorded before the message goes out, since the message can still fail and
            // the next attempt has to skip the order request.
            m_isOnlyMsg = false;
            sendMessage();
        } else {
            showMbHudWithInfo(kFailureText);
        }
        return;
    }
    if (tag != QLatin1String(kLeaveMsg))
        return;
    if (status != 200) {
        m_busy = false;
        showMbHudWithInfo(kFailureText);
        return;
    }
    // The busy flag stays set on success, so a further tap during the second before the screen
    // leaves sends nothing.
    showMbHudWithInfo(QString::fromUtf8(kSuccessText));
    // A changed order leads back to the root; a plain message goes back one screen.
    MessageSent::announceAndLeave(this, response, !m_isOnlyMsg);
}
