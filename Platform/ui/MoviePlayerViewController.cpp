/*
 * Plays one movie on a black background, with a button that dismisses the view. viewDidLoad()
 * creates the video surface, audio output and player as children of the controller and sets the
 * source without starting it; playback starts in viewDidAppear() and stops in viewWillDisappear().
 * Both use the player unchecked, so the view must have been loaded before either runs.
 */
#include "Platform/ui/MoviePlayerViewController.h"

#include "Platform/ui/Palette.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPushButton>
#include <QVideoWidget>

namespace platform {

MoviePlayerViewController::MoviePlayerViewController(const QUrl& contentUrl, QWidget* parent)
    : ViewController(parent)
    , m_url(contentUrl)
{
}

MoviePlayerViewController::~MoviePlayerViewController()
{
    // The player is created in viewDidLoad(), so a controller whose view was never loaded has
    // nothing to stop.
    if (m_player)
        m_player->stop();
}

void MoviePlayerViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::palette::kBlack);
    setPalette(pal);
    m_video = new QVideoWidget(this);
    m_video->setObjectName(QStringLiteral("movieView"));
    m_video->setGeometry(rect());
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);
    m_player->setSource(m_url);
    auto* done = new QPushButton(QStringLiteral("完成"), this);
    done->setFlat(true);
    done->setStyleSheet(palette::movieDoneButtonSheet());
    done->setGeometry(10, 26, 60, 32);
    connect(done, &QPushButton::clicked, this, [this] { dismissViewController(true); });
    // No layout manager holds the video, so it follows size changes through this signal.
    connect(this, &ViewController::layoutChanged, this, [this] { m_video->setGeometry(rect()); });
}

void MoviePlayerViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The view may have been given its final size after loading, so the video is fitted again
    // before it plays.
    m_video->setGeometry(rect());
    m_player->play();
}

void MoviePlayerViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    m_player->stop();
}

} // namespace platform
