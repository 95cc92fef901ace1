/*
 * A scripted camera for tests: frames pass only after a successful start(), and a source set to
 * fail reports an error instead.
 */
#include "support/FakeCamera.h"

#include <utility>

namespace fakes {

void FakeFrameSource::start()
{
    ++m_starts;
    if (m_failsToOpen) {
        emit failed(QStringLiteral("Camera is in use by another application"));
        return;
    }
    m_active = true;
}

void FakeFrameSource::feed(const QImage& frame)
{
    if (m_active)
        emit frameCaptured(frame);
}

void FakeFrameSource::stopRecording()
{
    // The name is cleared before the signal goes out, so a second stop emits nothing.
    if (!m_recordingFile.isEmpty())
        emit recordingFinished(std::exchange(m_recordingFile, QString()));
}

std::unique_ptr<platform::CameraFrameSource> FakeCamera::defaultVideoInput()
{
    if (m_kind == Kind::Absent)
        return nullptr;
    auto source = std::make_unique<FakeFrameSource>(m_kind == Kind::FailsToOpen);
    // Non-owning pointer; the caller owns the source.
    m_source = source.get();
    return source;
}

} // namespace fakes
