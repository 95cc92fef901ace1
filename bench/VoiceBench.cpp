// Cost of converting voice files, on a minute of speech-like audio: a recording turned into AMR when
// it stops, and a received AMR file decoded into its WAV twin before it plays. The counter
// "realtime" is seconds of audio per second of work; WAV → AMR must reach 200 and AMR → WAV 500, so
// that a long message converts in well under a second.
#include "Platform/audio/EMVoiceConverter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kSeconds = 60;

// A voice-like signal: a gliding pitch with harmonics, in syllables with pauses.
QByteArray minuteOfSpeech()
{
    QByteArray data;
    const int samples = kSeconds * platform::kVoiceSampleRate;
    data.reserve(samples * 2);
    double phase = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / platform::kVoiceSampleRate;
        const double syllable = std::fmod(t, 0.5);
        const double envelope = syllable < 0.4 ? std::sin(M_PI * syllable / 0.4) : 0.0;
        phase += 2 * M_PI * (140 + 60 * std::sin(t * 1.7)) / platform::kVoiceSampleRate;
        double v = 0;
        for (int h = 1; h <= 12; ++h)
            v += std::sin(h * phase) / h;
        char s[2];
        qToLittleEndian<qint16>(qint16(9000 * envelope * v), s);
        data.append(s, 2);
    }
    QByteArray wav = "RIFF" + QByteArray(4, '\0') + "WAVE" + "fmt "
        + QByteArray("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 20) + "data" + QByteArray(4, '\0')
        + data;
    qToLittleEndian<quint32>(quint32(wav.size() - 8), wav.data() + 4);
    qToLittleEndian<quint32>(quint32(data.size()), wav.data() + 40);
    return wav;
}

struct Files {
    QTemporaryDir dir;
    QString wav = dir.filePath(QStringLiteral("minute.wav"));
    QString amr = dir.filePath(QStringLiteral("minute.amr"));
    Files()
    {
        QFile f(wav);
        if (f.open(QIODevice::WriteOnly))
            f.write(minuteOfSpeech());
        f.close();
        platform::voice_wav_to_amr_file(wav, amr, 1, 16);
    }
};

const Files& files()
{
    static const Files f;
    return f;
}

void VoiceWavToAmr(benchmark::State& state)
{
    const QString out = files().dir.filePath(QStringLiteral("out.amr"));
    for (auto _ : state) {
        if (platform::voice_wav_to_amr_file(files().wav, out, 1, 16) != kSeconds * 50)
            state.SkipWithError("the minute did not encode whole");
    }
    state.counters["realtime"]
        = benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(VoiceWavToAmr)->Unit(benchmark::kMillisecond);

void VoiceAmrToWav(benchmark::State& state)
{
    const QString out = files().dir.filePath(QStringLiteral("out.wav"));
    for (auto _ : state) {
        if (platform::voice_amr_to_wav_file(files().amr, out) != kSeconds * 50)
            state.SkipWithError("the minute did not decode whole");
    }
    state.counters["realtime"]
        = benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(VoiceAmrToWav)->Unit(benchmark::kMillisecond);

} // namespace
