/*
 * Holds what the message bubbles share: the model, the background, the tap and the spoken text.
 * setModel stores the model and picks the side's background, then sizeToFit asks the subclass for
 * its size through sizeThatFits and has it place its content in layoutSubviews. A tap goes through
 * the virtual bubbleViewPressed to the router, carrying the model.
 */
#include "Controllers/Chat/EMChatBaseBubbleView.h"

#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/StretchableImage.h"
#include "Platform/ui/TapGestureRecognizer.h"

EMChatBaseBubbleView::EMChatBaseBubbleView(QWidget* parent)
    : QWidget(parent)
    , m_backImageView(new platform::StretchableImageView(this))
{
    auto* tap = new platform::TapGestureRecognizer(this);
    connect(tap, &platform::GestureRecognizer::triggered, this, [this](platform::GestureRecognizer* r) {
        // The virtual call reaches the subclass's override, which is how a kind of message sends
        // its own event instead of the general one.
        if (r->state() == platform::GestureRecognizer::Recognized)
            bubbleViewPressed(r);
    });
    tap->attach(this);
}

void EMChatBaseBubbleView::setModel(const MessageModelPtr& model)
{
    m_model = model;
    // Without a model the spoken name is cleared, while the background stays as it was.
    setAccessibleName(m_model ? accessibleTextFor(*m_model) : QString());
    if (!m_model)
        return;
    if (m_model->isSender)
        m_backImageView->setImage(platform::imageNamed(QStringLiteral("bubble_green")), 5, 35);
    else
        m_backImageView->setImage(platform::imageNamed(QStringLiteral("bubble_white")), 35, 35);
}

QString EMChatBaseBubbleView::accessibleTextFor(const MessageModel& model)
{
    switch (model.type) {
    case MessageModel::Text: {
        qsizetype pictures = 0;
        // Empty addresses are not counted: two addresses of which one is empty make one picture.
        // The local images count only when no address is left.
        if (model.imageUrls)
            pictures = std::count_if(
                model.imageUrls->begin(), model.imageUrls->end(), [](const QString& url) { return !url.isEmpty(); });
        if (pictures == 0 && model.images)
            pictures = model.images->size();
        return pictures == 0 ? model.content
                             : LocalizedStrings::format(QStringLiteral("message.spoken.textWithPictures"),
                                 model.content, QString::number(pictures));
    }
    case MessageModel::Image:
        return LocalizedStrings::text(QStringLiteral("message.spoken.image"));
    case MessageModel::Video:
        return LocalizedStrings::text(QStringLiteral("message.spoken.video"));
    case MessageModel::Voice:
        return LocalizedStrings::format(QStringLiteral("message.spoken.voice"), QString::number(model.time));
    case MessageModel::Location:
        return LocalizedStrings::format(QStringLiteral("message.spoken.location"), model.address);
    default:
        return {};
    }
}

QSize EMChatBaseBubbleView::sizeThatFits(QSize size)
{
    return size;
}

void EMChatBaseBubbleView::sizeToFit()
{
    // The new size has to be in place first, since the background and the subclass's layout read
    // it. On a visible widget the resize event already lays out once, so layoutSubviews must bear
    // being run twice in a row.
    resize(sizeThatFits(size()));
    // A hidden widget gets its resize event only when shown; the row lays out before that.
    m_backImageView->setGeometry(rect());
    layoutSubviews();
}

qreal EMChatBaseBubbleView::heightForBubbleWithObject(const MessageModel&)
{
    return 30;
}

void EMChatBaseBubbleView::bubbleViewPressed(platform::GestureRecognizer*)
{
    routerEvent(kRouterEventChatCellBubbleTapEventName, messageInfo());
}

void EMChatBaseBubbleView::routerEvent(const char* name, const QVariantMap& userInfo)
{
    UIResponderRouter::routerEventWithName(this, QString::fromLatin1(name), userInfo);
}

QVariantMap EMChatBaseBubbleView::messageInfo() const
{
    return { { QStringLiteral("message"), QVariant::fromValue(m_model) } };
}

void EMChatBaseBubbleView::resizeEvent(QResizeEvent*)
{
    m_backImageView->setGeometry(rect());
    layoutSubviews();
}
