#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

namespace platform {

// The frames of one camera while it runs, on the GUI thread.
class CameraFrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraFrameSource() override;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Records what the running camera sees into `file` as an MPEG-4 movie until `stopRecording`;
    // then `recordingFinished`, or `failed` when it cannot record.
    virtual void startRecording(const QString& file) = 0;
    virtual void stopRecording() = 0;

signals:
    void frameCaptured(const QImage& frame);
    // The camera could not be opened, or stopped working; no frames follow.
    void failed(const QString& reason);
    void recordingFinished(const QString& file);
};

// The device's cameras: the phone's capture device lookup.
class Camera {
public:
    virtual ~Camera() = default;
    // The cameras of Qt Multimedia.
    static std::shared_ptr<Camera> createDefault();

    // The default video input, or none when the device has no camera.
    virtual std::unique_ptr<CameraFrameSource> defaultVideoInput() = 0;
};

} // namespace platform
