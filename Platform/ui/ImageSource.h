#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class CameraFrameSource;

// Where the image picker takes its pictures from: the album (picture files) or the camera. The
// picker shows the source's choosing UI inside its own view; tests install a source that hands back
// a fixed picture.
class ImageSource {
public:
    enum class Kind { PhotoLibrary, Camera };
    // The picture, or none when the user cancelled.
    using Done = std::function<void(const std::optional<QImage>& picture)>;

    virtual ~ImageSource() = default;
    virtual bool isSourceTypeAvailable(Kind kind) const = 0;
    // Calls `done` once, on the GUI thread, unless `host` goes first.
    virtual void choose(Kind kind, QWidget* host, Done done) = 0;

    // The recorded movie file, or none when the user cancelled or the camera failed.
    using MovieDone = std::function<void(const std::optional<QString>& recordedFile)>;
    // Records a movie with the camera inside `host`; calls `done` once, on the GUI thread, unless
    // `host` goes first.
    virtual void recordMovie(QWidget* host, MovieDone done) = 0;
    // Ends a running recording as the user's stop would; nothing when none runs.
    virtual void stopMovieCapture() = 0;

    static std::shared_ptr<ImageSource> createDefault();
};

// The album of this machine, a file dialog for pictures; and its camera, where Qt Multimedia lists a
// video input: its live picture with a shutter, the still being the frame shown when it is pressed,
// and a record button that records an MPEG-4 movie.
class LocalImageSource final : public ImageSource {
public:
    bool isSourceTypeAvailable(Kind kind) const override;
    void choose(Kind kind, QWidget* host, Done done) override;
    void recordMovie(QWidget* host, MovieDone done) override;
    void stopMovieCapture() override;

private:
    static void chooseFromAlbum(QWidget* host, Done done);
    static void takeStill(QWidget* host, Done done);

    std::weak_ptr<CameraFrameSource> m_recording;
};

} // namespace platform
