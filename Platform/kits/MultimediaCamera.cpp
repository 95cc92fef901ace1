/*
 * Wraps a camera device so that its video comes out as QImage signals and can also be recorded to
 * an MP4 file. One capture session connects the camera to a video sink and a recorder, and the
 * constructor's handlers turn their events into the source's own signals. The path of the
 * recording under way links the recorder's two handlers, so that one recording is not reported
 * both as finished and as failed.
 */
#include "Platform/kits/MultimediaCamera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <utility>

namespace platform {

namespace {

class MultimediaFrameSource final : public CameraFrameSource {
public:
    explicit MultimediaFrameSource(const QCameraDevice& device)
        : m_camera(device)
    {
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        m_session.setRecorder(&m_recorder);
        // The path is taken out before the signal goes out, so a slot may start the next recording
        // at once without its path being cleared. When the recorder stops with an error, the path
        // stays for the error handler.
        connect(&m_recorder, &QMediaRecorder::recorderStateChanged, this, [this](QMediaRecorder::RecorderState state) {
            if (state == QMediaRecorder::StoppedState && !m_recordingFile.isEmpty()
                && m_recorder.error() == QMediaRecorder::NoError)
                emit recordingFinished(std::exchange(m_recordingFile, QString()));
        });
        connect(&m_recorder, &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error error, const QString& text) {
                // Clearing the path here keeps a later stop from reporting the broken recording as
                // finished. An error with no recording pending is not passed on.
                if (error != QMediaRecorder::NoError && !std::exchange(m_recordingFile, QString()).isEmpty())
                    emit failed(text);
            });
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // The sink may still deliver a frame after the camera was stopped.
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

    void startRecording(const QString& file) override
    {
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setVideoCodec(QMediaFormat::VideoCodec::H264);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder.setMediaFormat(format);
        m_recorder.setQuality(QMediaRecorder::VeryHighQuality);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(file));
        // Set before record(), because an error raised during that call is reported only when a
        // path is there.
        m_recordingFile = file;
        m_recorder.record();
    }
    void stopRecording() override { m_recorder.stop(); }

private:
    QCamera m_camera;
    QMediaRecorder m_recorder;
    QString m_recordingFile;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
};

} // namespace

std::unique_ptr<CameraFrameSource> MultimediaCamera::defaultVideoInput()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // Without a camera the caller gets null, which QrScanner accepts as a source.
    if (device.isNull())
        return nullptr;
    return std::make_unique<MultimediaFrameSource>(device);
}

} // namespace platform
