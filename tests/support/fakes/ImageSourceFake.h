#pragma once

#include "Platform/Time.h"
#include "Platform/ui/ImageSource.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

namespace fakes {

// The album (and, when asked, a camera) of a test: every choice hands back the same picture, a wide
// one so that the square crop shows, or a cancel. A movie recording hands back `movie` (none when
// empty), at once or, with `recordsUntilStopped`, when the capture is stopped.
class ImageSourceFake final : public platform::ImageSource {
public:
    bool hasCamera = false;
    bool cancels = false;
    QImage picture = defaultPicture();
    QList<Kind> asked;
    QString movie;
    bool recordsUntilStopped = false;
    int moviesAsked = 0;
    int movieStops = 0;

    static QImage defaultPicture()
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        QPainter p(&image);
        p.fillRect(QRect(50, 0, 300, 300), QColor(240, 200, 60));
        p.fillRect(QRect(150, 100, 100, 100), QColor(34, 173, 56));
        return image;
    }

    bool isSourceTypeAvailable(Kind kind) const override { return kind == Kind::PhotoLibrary || hasCamera; }
    void choose(Kind kind, QWidget* host, Done done) override
    {
        asked << kind;
        const std::optional<QImage> result = cancels ? std::nullopt : std::optional<QImage>(picture);
        // After the picker has appeared, as a person's choice would come.
        platform::after(0, host, [done, result] { done(result); });
    }
    void recordMovie(QWidget* host, MovieDone done) override
    {
        ++moviesAsked;
        const std::optional<QString> result = movie.isEmpty() ? std::nullopt : std::optional<QString>(movie);
        if (recordsUntilStopped) {
            m_recordingHost = host;
            m_recording = [done, result] { done(result); };
            return;
        }
        platform::after(0, host, [done, result] { done(result); });
    }
    void stopMovieCapture() override
    {
        ++movieStops;
        if (const std::function<void()> finish = std::exchange(m_recording, nullptr); finish && m_recordingHost)
            finish();
    }

private:
    QPointer<QWidget> m_recordingHost;
    std::function<void()> m_recording;
};

} // namespace fakes
