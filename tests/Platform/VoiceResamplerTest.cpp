/*
 * Feeds the resampler one second of computed sound in several rates, channel counts and sample
 * formats, and compares its 8 kHz mono output with the ideal sine. Further channels carry a louder
 * tone of another pitch, so mixing or swapping channels shows as a large error. The input goes in
 * as pieces through one resampler object, which has to carry unfinished samples and its position
 * from one push to the next.
 */
#include "Platform/audio/VoiceResampler.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sample)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(sample);
    return f;
}

// `seconds` of a 300 Hz sine at half scale in the first channel, a loud other tone in the rest.
QByteArray capture(const QAudioFormat& f, double seconds)
{
    QByteArray out;
    const int frames = int(seconds * f.sampleRate());
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < f.channelCount(); ++c) {
            const double t = double(i) / f.sampleRate();
            const double v = c == 0 ? 0.5 * std::sin(2 * M_PI * 300 * t) : 0.9 * std::sin(2 * M_PI * 1700 * t);
            // Four bytes fit the widest format used; bytesPerSample() decides how many of them are
            // appended.
            char bytes[4];
            switch (f.sampleFormat()) {
            case QAudioFormat::Int16:
                qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), bytes);
                break;
            case QAudioFormat::Int32:
                qToLittleEndian<qint32>(qint32(std::lround(v * 2147483647.0)), bytes);
                break;
            case QAudioFormat::Float: {
                const float x = float(v);
                std::memcpy(bytes, &x, 4);
                break;
            }
            default:
                // Unsigned 8-bit sound has its silence at 128: a value of 0.5 gives 191.5, stored
                // as 192.
                bytes[0] = char(quint8(std::lround(128 + v * 127)));
                break;
            }
            out.append(bytes, f.bytesPerSample());
        }
    }
    return out;
}

TEST(VoiceResampler, MakesEightKilohertzMonoOfTheFirstChannel)
{
    // Coarser input gets more room: 8-bit steps are about 0.008 wide, so that case may miss by
    // 0.02.
    const struct {
        QAudioFormat input;
        double tolerance; // of a sample, at full scale
    } cases[] = {
        { format(8000, 1, QAudioFormat::Int16), 1.0 / 32767 },
        { format(16000, 2, QAudioFormat::Int16), 1.0 / 32767 },
        { format(48000, 1, QAudioFormat::Float), 0.01 },
        { format(44100, 2, QAudioFormat::Int32), 0.01 },
        { format(22050, 1, QAudioFormat::UInt8), 0.02 },
    };
    for (const auto& c : cases) {
        const QByteArray input = capture(c.input, 1.0);
        VoiceResampler resampler(c.input, 8000);
        // In pieces that cut frames and samples apart, as a device delivers them.
        QByteArray out;
        // 1237 is odd, so pieces end inside samples of 2 or 4 bytes. mid() gives a shorter last
        // piece.
        for (qsizetype at = 0; at < input.size(); at += 1237)
            out += resampler.push(input.mid(at, 1237));
        const int rate = c.input.sampleRate();
        EXPECT_NEAR(out.size() / 2, 8000, 1) << rate;
        // The allowance for interpolation depends on the input rate: about 0.0035 at 8000 Hz and
        // 0.0001 at 48000 Hz. Sample i is expected at exactly i / 8000 seconds, so a delay in the
        // output fails too.
        double worst = 0;
        for (qsizetype i = 1; i < out.size() / 2; ++i) {
            const double t = double(i) / 8000.0;
            const double expected = 0.5 * std::sin(2 * M_PI * 300 * t);
            worst = std::max(worst, std::fabs(qFromLittleEndian<qint16>(out.constData() + 2 * i) / 32767.0 - expected));
        }
        // Linear interpolation of the sine misses by at most A·(ωΔ)²/8.
        EXPECT_LE(worst, c.tolerance + 0.5 * std::pow(2 * M_PI * 300 / rate, 2) / 8 + 1e-4) << rate;
        // Close to 0.5 and not 0.9, so the peak is measured on the first channel alone.
        EXPECT_NEAR(resampler.takePeak(), 0.5, 0.01) << rate;
        EXPECT_EQ(resampler.takePeak(), 0.0f) << "the peak is taken once";
    }
}

} // namespace
