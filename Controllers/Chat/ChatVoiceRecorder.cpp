/*
 * Drives a voice message from press to send: start places the recording view and begins a file,
 * then either cancel drops it or finish stops it and hands the result to the sender. The recording
 * itself lives in the shared EMCDDeviceManager, so the three steps share no state here. The bar is
 * needed just for its record button and may be unattached.
 */
#include "Controllers/Chat/ChatVoiceRecorder.h"

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/ChatMessageSender.h"
#include "Controllers/Chat/DXMessageToolBar.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/Button.h"

#include <QPointer>
#include <QRandomGenerator>

ChatVoiceRecorder::ChatVoiceRecorder(BaseViewController& host, ChatMessageSender& sender)
    : QObject(&host)
    , m_host(host)
    , m_sender(sender)
{
}

void ChatVoiceRecorder::didStartRecordingVoiceAction(QWidget* recordView)
{
    // setParent hides a widget, so show must follow it, and raise lifts the view above its
    // siblings. In a 400x800 host, a 100x100 view lands at (149, 349).
    if (recordView) {
        recordView->setParent(&m_host);
        recordView->move(m_host.rect().center() - QPoint(recordView->width() / 2, recordView->height() / 2));
        recordView->show();
        recordView->raise();
    }
    // The name is the second followed by a random number from 0 to 99999, so second 1700000000 and
    // draw 42 give "170000000042".
    const qint32 seconds = qint32(platform::Services::clock().nowMs() / 1000);
    const QString name = QString::number(seconds) + QString::number(QRandomGenerator::global()->bounded(100000));
    EMCDDeviceManager::sharedInstance().asyncStartRecordingWithFileName(name, {});
}

void ChatVoiceRecorder::didCancelRecordingVoiceAction()
{
    EMCDDeviceManager::sharedInstance().cancelCurrentRecording();
}

void ChatVoiceRecorder::setRecordButtonEnabled(bool enabled)
{
    if (m_bar && m_bar->recordButton())
        m_bar->recordButton()->setEnabled(enabled);
}

void ChatVoiceRecorder::didFinishRecoingVoiceAction()
{
    // The screen may close before the stop completes; the guarded pointer is then null and the
    // result is dropped.
    QPointer<ChatVoiceRecorder> self(this);
    EMCDDeviceManager::sharedInstance().asyncStopRecordingWithCompletion(
        [self](const std::optional<QString>& path, int duration, const std::optional<VoiceError>& error) {
            if (!self)
                return;
            // An error and a missing path end alike: the hint shows and nothing is sent.
            if (error || !path) {
                BaseViewController* host = &self->m_host;
                UIViewControllerHUD::showHudInView(
                    host, host, LocalizedStrings::text(QStringLiteral("media.timeShort")));
                self->setRecordButtonEnabled(false);
                platform::after(1000, self, [self, host] {
                    UIViewControllerHUD::hideHud(host);
                    self->setRecordButtonEnabled(true);
                });
                return;
            }
            platform::MessageBody voice;
            voice.type = platform::MessageBodyType::Voice;
            voice.localPath = *path;
            voice.displayName = QStringLiteral("audio");
            voice.duration = duration;
            self->m_sender.sendAudioMessage(voice);
        });
}
