/*
 * Lays out the attachment buttons of a chat's input bar and hands each tap to a delegate. The
 * constructor puts the picture button and its caption into the panel, then has makeButton() build
 * the rest, with typw deciding which of them exist. The click handlers read delegate at the time
 * of the tap, so it may be set after construction, and a tap with none set does nothing.
 */
#include "Controllers/Chat/DXChatBarMoreView.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"

#include <QLabel>

DXChatBarMoreView::DXChatBarMoreView(const QRect& frame, int typw, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    // Four 60-wide buttons and five equal gaps fill a row: at width 320 the gap is (320 - 240) / 5
    // = 16.
    const int b = (frame.width() - 240) / 5;

    m_photoButton = new platform::Button(this);
    m_photoButton->setGeometry(b, 3, 60, 60);
    m_photoButton->setImage(platform::imageNamed(QStringLiteral("landscapepicture")));
    m_photoButton->setAccessibleName(QStringLiteral("图片"));
    connect(m_photoButton, &QAbstractButton::clicked, this, [this] {
        if (delegate)
            delegate->moreViewPhotoAction(this);
    });
    auto* label = new QLabel(QStringLiteral("图片"), this);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // QRect's center() and bottom() fall just short of the true middle and edge, hence the + 1:
    // with b = 16 the middle is 45 + 1 = 46, and the 40-wide caption starts at 26.
    label->setGeometry(m_photoButton->geometry().center().x() + 1 - 20, m_photoButton->geometry().bottom() + 1, 40, 14);

    // Made but never shown: the chat screen offers pictures only.
    if (typw != 1)
        m_locationButton = makeButton(QStringLiteral("chatBar_colorMore_location"),
            QStringLiteral("chatBar_colorMore_locationSelected"), QRect(2 * b + 60, 10, 60, 60),
            &DXChatBarMoreViewDelegate::moreViewLocationAction);
    // Without a location button the camera moves up into the second slot.
    m_takePicButton
        = makeButton(QStringLiteral("chatBar_colorMore_camera"), QStringLiteral("chatBar_colorMore_cameraSelected"),
            m_locationButton ? QRect(3 * b + 120, 10, 60, 60) : QRect(2 * b + 60, 10, 60, 60),
            &DXChatBarMoreViewDelegate::moreViewTakePicAction);
    if (typw == 0) {
        m_audioCallButton = makeButton(QStringLiteral("chatBar_colorMore_audioCall"),
            QStringLiteral("chatBar_colorMore_audioCallSelected"), QRect(4 * b + 180, 10, 60, 60),
            &DXChatBarMoreViewDelegate::moreViewAudioCallAction);
        m_videoCallButton = makeButton(QStringLiteral("chatBar_colorMore_videoCall"),
            QStringLiteral("chatBar_colorMore_videoCallSelected"), QRect(b, 90, 60, 60),
            &DXChatBarMoreViewDelegate::moreViewVideoCallAction);
    }
    if (typw == 0 || typw == 1)
        resize(frame.width(), 80);
}

DXChatBarMoreView::~DXChatBarMoreView()
{
    // The hidden buttons have no parent; they go with the panel, unless whoever tidies the
    // application's windows away took them first.
    delete m_takePicButton;
    delete m_locationButton;
    delete m_audioCallButton;
    delete m_videoCallButton;
}

// The button gets no parent, so the destructor has to delete it; `this` as the connection's
// context ends the handler with the panel.
platform::Button* DXChatBarMoreView::makeButton(const QString& image, const QString& selectedImage, const QRect& frame,
    void (DXChatBarMoreViewDelegate::*action)(DXChatBarMoreView*))
{
    auto* button = new platform::Button(nullptr);
    button->setGeometry(frame);
    button->setImage(platform::imageNamed(image));
    button->setImage(platform::imageNamed(selectedImage), platform::Button::State::Highlighted);
    connect(button, &QAbstractButton::clicked, this, [this, action] {
        if (delegate)
            (delegate->*action)(this);
    });
    return button;
}
