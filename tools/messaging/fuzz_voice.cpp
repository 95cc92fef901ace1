#include "Platform/audio/EMVoiceConverter.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QTextStream>
#include <QtEndian>
#include <cmath>
#include <vector>

// Feeds mutated voice files to the converter: AMR files a peer sent to the decoder, and WAV files to
// the header search and the encoder. Nothing may crash, read out of bounds or hang (run under
// AddressSanitizer and UBSan), and what comes out must match what went in: never more frames than
// the input can hold, and a WAV of exactly its header and frames.
//   fuzz_voice [count] [seed]
namespace {

using namespace platform;

// Inputs are cut to this size, so that the largest possible output has a fixed buffer.
constexpr qsizetype kMaxInput = 2048;

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray toneWav(int samples, const QByteArray& fmtBody)
{
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        char s[2];
        qToLittleEndian<qint16>(qint16(9000 * std::sin(i * 0.21) + 3000 * std::sin(i * 1.3)), s);
        data.append(s, 2);
    }
    return "RIFF" + le32(quint32(20 + fmtBody.size() + data.size())) + "WAVE" + "fmt " + le32(quint32(fmtBody.size()))
        + fmtBody + "data" + le32(quint32(data.size())) + data;
}

QByteArray encode(const QByteArray& wav)
{
    FILE* in = fmemopen(const_cast<char*>(wav.constData()), size_t(wav.size()), "rb");
    std::vector<char> out(4096);
    FILE* amr = fmemopen(out.data(), out.size(), "w+b");
    voice_wav_to_amr_stream(in, amr, 1, 16);
    const long size = std::ftell(amr);
    std::fclose(amr);
    std::fclose(in);
    return QByteArray(out.data(), qsizetype(size));
}

QByteArray mutate(QByteArray s, const std::vector<QByteArray>& seeds, QRandomGenerator& rng)
{
    static const char kHeaders[] = "\x3c\x04\x44\x7c\x4c\x74\x00\xff#!AMR\nRIFFdatafmt ";
    const int edits = 1 + int(rng.bounded(6));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = s.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(s.size())));
        switch (rng.bounded(7)) {
        case 0: // flip a byte
            if (!s.isEmpty())
                s[at] = char(rng.bounded(256));
            break;
        case 1: // a frame header or a chunk name
            s.insert(at, kHeaders[rng.bounded(quint32(sizeof kHeaders - 1))]);
            break;
        case 2: // drop a run
            s.remove(at, qsizetype(rng.bounded(40)));
            break;
        case 3: // repeat a run
            s.insert(at, s.mid(at, qsizetype(rng.bounded(64))));
            break;
        case 4: // splice another seed in
            s.insert(at, seeds[rng.bounded(quint32(seeds.size()))].mid(qsizetype(rng.bounded(64))));
            break;
        case 5: // a huge or odd chunk size
            if (s.size() >= at + 4)
                qToLittleEndian<quint32>(
                    rng.bounded(2) ? 0xFFFFFFFFu - rng.bounded(3u) : rng.bounded(64u), s.data() + at);
            break;
        default: // cut
            s.truncate(at);
            break;
        }
    }
    return s.left(kMaxInput);
}

} // namespace

int main(int argc, char* argv[])
{
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    const quint32 seed = argc > 2 ? QByteArray(argv[2]).toUInt() : 1;
    QRandomGenerator rng(seed);

    const QByteArray fmt16 = QByteArray("\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 16);
    const std::vector<QByteArray> wavSeeds
        = { toneWav(330, fmt16), toneWav(320, fmt16 + QByteArray("\x00\x00", 2)), toneWav(161, fmt16 + "abc") };
    const QByteArray speech = encode(wavSeeds[0]);
    const std::vector<QByteArray> amrSeeds = {
        speech,
        "#!AMR\n",
        "#!AMR\n" + QByteArray("\x44\x11\x22\x33\x44\x55\x44\x01\x02\x03\x04\x05", 12),
        "#!AMR\n" + QByteArray("\x7c\x7c\x01\x7c", 4),
        "#!AMR\n" + QByteArray("\x04", 1) + QByteArray(12, '\x5a') + QByteArray("\x04", 1) + QByteArray(12, '\x01'),
        speech.left(6) + "\x01\x02" + speech.mid(6),
    };
    std::vector<QByteArray> allSeeds = amrSeeds;
    allSeeds.insert(allSeeds.end(), wavSeeds.begin(), wavSeeds.end());

    // The largest output: one frame for every input byte, and the first frame from nothing.
    std::vector<char> out(size_t(kVoiceWavHeaderSize + 320 * (kMaxInput + 2)));
    qint64 decodedFrames = 0;
    qint64 encodedFrames = 0;
    for (qint64 i = 0; i < count; ++i) {
        const bool wavInput = i % 4 == 3;
        const std::vector<QByteArray>& seeds = wavInput ? wavSeeds : amrSeeds;
        const QByteArray input = mutate(seeds[rng.bounded(quint32(seeds.size()))], allSeeds, rng);
        if (input.isEmpty())
            continue;
        // A copy of exactly the input's size: reading past it is caught.
        std::vector<char> bytes(input.begin(), input.end());
        FILE* in = fmemopen(bytes.data(), bytes.size(), "rb");
        FILE* sink = fmemopen(out.data(), out.size(), "w+b");
        if (!in || !sink) {
            QTextStream(stderr) << "fmemopen failed\n";
            return 2;
        }
        int frames = 0;
        long written = 0;
        bool fits = true;
        if (wavInput) {
            frames = voice_wav_to_amr_stream(in, sink, 1, 16);
            written = std::ftell(sink);
            encodedFrames += frames;
            fits = frames <= input.size() / 320 && written == 6 + 32L * frames;
        } else {
            frames = voice_amr_to_wav_stream(in, sink);
            std::fseek(sink, 0, SEEK_END);
            written = std::ftell(sink);
            decodedFrames += frames;
            fits = (frames == 0 || frames <= input.size() - 5)
                && written == (frames > 0 ? kVoiceWavHeaderSize + 320L * frames : written)
                && (frames == 0 || qFromLittleEndian<quint32>(out.data() + 44) == quint32(320 * frames));
        }
        std::fclose(sink);
        std::fclose(in);
        if (!fits) {
            QTextStream(stderr) << "input " << i << " (" << (wavInput ? "WAV" : "AMR") << ", " << input.size()
                                << " bytes) gave " << frames << " frames in " << written << " bytes:\n"
                                << input.toHex() << "\n";
            return 1;
        }
    }
    QTextStream(stdout) << count << " inputs, " << decodedFrames << " frames decoded, " << encodedFrames
                        << " encoded, no fault\n";
    return 0;
}
