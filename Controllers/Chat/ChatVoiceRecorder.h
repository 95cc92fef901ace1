#pragma once

#include <QObject>

class BaseViewController;
class ChatMessageSender;
class DXMessageToolBar;

// Records a voice message while the bar's record button is held, with the recording view in the
// middle of the screen, and sends it on release. A recording too short to keep says so and holds
// the record button back for a second.
class ChatVoiceRecorder final : public QObject {
public:
    ChatVoiceRecorder(BaseViewController& host, ChatMessageSender& sender);

    void attach(DXMessageToolBar* bar) { m_bar = bar; }
    void didStartRecordingVoiceAction(QWidget* recordView);
    void didCancelRecordingVoiceAction();
    void didFinishRecoingVoiceAction();

private:
    void setRecordButtonEnabled(bool enabled);

    BaseViewController& m_host;
    ChatMessageSender& m_sender;
    DXMessageToolBar* m_bar = nullptr;
};
