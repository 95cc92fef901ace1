/*
 * Cuts captured bytes into whole frames and moves a fractional read position through neighbouring
 * input samples. The position, the last sample and any unfinished frame carry over between calls,
 * so pieces join without a seam.
 */
#include "Platform/audio/VoiceResampler.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace platform {

VoiceResampler::VoiceResampler(const QAudioFormat& input, int outputRate)
    : m_input(input)
    , m_step(double(input.sampleRate()) / outputRate)
{
}

QByteArray VoiceResampler::push(const QByteArray& bytes)
{
    const int frameBytes = m_input.bytesPerFrame();
    if (frameBytes <= 0)
        return {};
    m_pending.append(bytes);
    const qsizetype frames = m_pending.size() / frameBytes;
    QByteArray out;
    out.reserve(qsizetype(double(frames) / m_step + 2) * 2);
    for (qsizetype i = 0; i < frames; ++i) {
        const float value = m_input.normalizedSampleValue(m_pending.constData() + i * frameBytes);
        // An output sample falls between the previous input sample and this one.
        while (m_position <= 1.0) {
            const float v = std::clamp(m_previous + float(m_position) * (value - m_previous), -1.0f, 1.0f);
            m_peak = std::max(m_peak, std::fabs(v));
            char sample[2];
            qToLittleEndian<qint16>(qint16(std::lround(v * 32767.0f)), sample);
            out.append(sample, 2);
            // From 48000 to 8000 Hz the step is 6: the position goes from 1 to 7 and drops by 1
            // per frame, so frames 0, 6 and 12 give output. A step below 1 gives several outputs
            // for some frames.
            m_position += m_step;
        }
        m_position -= 1.0;
        m_previous = value;
    }
    // A frame cut off at the end waits here for its remaining bytes.
    m_pending.remove(0, frames * frameBytes);
    return out;
}

float VoiceResampler::takePeak()
{
    return std::exchange(m_peak, 0.0f);
}

} // namespace platform
