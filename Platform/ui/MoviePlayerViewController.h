#pragma once

#include "Platform/ui/ViewController.h"

#include <QUrl>

class QMediaPlayer;
class QAudioOutput;
class QVideoWidget;

namespace platform {

// The full-screen movie player of a local video file: the picture fills the screen on black, with
// a "完成" button that dismisses it. Playing starts when it appears and stops when it goes.
class MoviePlayerViewController final : public ViewController {
    Q_OBJECT
public:
    explicit MoviePlayerViewController(const QUrl& contentUrl, QWidget* parent = nullptr);
    ~MoviePlayerViewController() override;

    QUrl contentUrl() const { return m_url; }
    QMediaPlayer* player() const { return m_player; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QUrl m_url;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QVideoWidget* m_video = nullptr;
};

} // namespace platform
