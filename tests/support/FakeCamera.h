#pragma once

#include "Platform/kits/Camera.h"

#include <QImage>
#include <QPointer>

namespace fakes {

// A camera that gives the frames a test feeds it while it runs.
class FakeFrameSource final : public platform::CameraFrameSource {
    Q_OBJECT
public:
    explicit FakeFrameSource(bool failsToOpen)
        : m_failsToOpen(failsToOpen)
    {
    }
    void start() override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    // Records nothing: a stop hands back `file` as it is, so tests place the movie there first.
    void startRecording(const QString& file) override { m_recordingFile = file; }
    void stopRecording() override;

    // Hands a frame on as the camera would; nothing while it is stopped.
    void feed(const QImage& frame);
    int starts() const { return m_starts; }

private:
    bool m_failsToOpen;
    bool m_active = false;
    int m_starts = 0;
    QString m_recordingFile;
};

// The device's cameras: one, none, or one that cannot be opened.
class FakeCamera final : public platform::Camera {
public:
    enum class Kind { Working, Absent, FailsToOpen };
    explicit FakeCamera(Kind kind = Kind::Working)
        : m_kind(kind)
    {
    }
    std::unique_ptr<platform::CameraFrameSource> defaultVideoInput() override;
    // The source last handed out, while it lives.
    FakeFrameSource* source() const { return m_source; }

private:
    Kind m_kind;
    QPointer<FakeFrameSource> m_source;
};

} // namespace fakes
