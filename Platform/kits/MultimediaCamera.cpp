#include "Platform/kits/MultimediaCamera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform {

namespace {

class MultimediaFrameSource final : public CameraFrameSource {
public:
    explicit MultimediaFrameSource(const QCameraDevice& device)
        : m_camera(device)
    {
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            if (!m_camera.isActive())
                return;
            const QImage image = frame.toImage();
            if (!image.isNull())
                emit frameCaptured(image);
        });
        // A camera that is there but cannot be opened (taken by another program, no permission) ends
        // in an error, never in a crash of the app.
        connect(&m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
            if (error != QCamera::NoError)
                emit failed(text);
        });
    }

    void start() override { m_camera.start(); }
    void stop() override { m_camera.stop(); }
    bool isActive() const override { return m_camera.isActive(); }

private:
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
};

} // namespace

std::unique_ptr<CameraFrameSource> MultimediaCamera::defaultVideoInput()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return nullptr;
    return std::make_unique<MultimediaFrameSource>(device);
}

} // namespace platform
