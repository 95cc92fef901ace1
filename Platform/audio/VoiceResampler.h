#pragma once

#include <QAudioFormat>
#include <QByteArray>

namespace platform {

// Turns what an input device captures, in its own format, into the voice recording's samples: 16-bit
// little-endian, one channel (the device's first), at the voice rate, resampled linearly. Input may
// come in pieces of any size; the peak of what came out is kept for the level meter.
class VoiceResampler final {
public:
    VoiceResampler(const QAudioFormat& input, int outputRate);

    QByteArray push(const QByteArray& bytes);
    // The largest magnitude since the last call, 0 to 1.
    float takePeak();

private:
    QAudioFormat m_input;
    double m_step;
    double m_position = 1.0;
    float m_previous = 0;
    QByteArray m_pending;
    float m_peak = 0;
};

} // namespace platform
