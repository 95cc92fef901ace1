#pragma once

#include "Platform/ui/Button.h"

#include <QPointer>
#include <QWidget>

class DXChatBarMoreView;

class DXChatBarMoreViewDelegate {
public:
    virtual ~DXChatBarMoreViewDelegate() = default;
    virtual void moreViewPhotoAction(DXChatBarMoreView*) { }
    virtual void moreViewTakePicAction(DXChatBarMoreView*) { }
    virtual void moreViewLocationAction(DXChatBarMoreView*) { }
    virtual void moreViewAudioCallAction(DXChatBarMoreView*) { }
    virtual void moreViewVideoCallAction(DXChatBarMoreView*) { }
};

// The panel under the input bar's row behind the "more" button. Only the picture button is shown;
// the others are made for their frames and taps but never put into the panel.
class DXChatBarMoreView : public QWidget {
    Q_OBJECT
public:
    // `typw`: 0 for a single chat, 1 for a group chat.
    DXChatBarMoreView(const QRect& frame, int typw, QWidget* parent = nullptr);
    ~DXChatBarMoreView() override;

    DXChatBarMoreViewDelegate* delegate = nullptr;

    platform::Button* photoButton() const { return m_photoButton; }
    platform::Button* takePicButton() const { return m_takePicButton; }
    platform::Button* locationButton() const { return m_locationButton; }
    platform::Button* audioCallButton() const { return m_audioCallButton; }
    platform::Button* videoCallButton() const { return m_videoCallButton; }

private:
    platform::Button* makeButton(const QString& image, const QString& selectedImage, const QRect& frame,
        void (DXChatBarMoreViewDelegate::*action)(DXChatBarMoreView*));

    platform::Button* m_photoButton = nullptr;
    QPointer<platform::Button> m_takePicButton;
    QPointer<platform::Button> m_locationButton;
    QPointer<platform::Button> m_audioCallButton;
    QPointer<platform::Button> m_videoCallButton;
};
