/*
 * Converts voice files between WAV and AMR in both directions, using sound computed in the tests.
 * Small builders put a RIFF file together chunk by chunk and can give it false sizes or extra
 * bytes; the fixture writes it to a temporary directory, runs the converter and reads the result
 * back. The sizes that recur come from one 20 ms frame at 8 kHz: 160 samples, 320 bytes of PCM, 32
 * bytes of AMR at 12.2 kbit/s.
 */
#include "Platform/audio/EMVoiceConverter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// Takes exactly four bytes of id, so a shorter one must be filled up with spaces, as in "fmt ".
// declared replaces the true size to build a file whose header and contents disagree. An odd body
// gets a pad byte that the size does not count: "abc" is declared as 3 and takes up 4.
QByteArray chunk(const char* id, const QByteArray& body, std::optional<quint32> declared = std::nullopt)
{
    QByteArray c = QByteArray(id, 4) + le32(declared.value_or(quint32(body.size()))) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}
// Mono 16-bit PCM: 8000 samples of 2 bytes make 16000 bytes a second. extra lengthens the 16-byte
// body with filler that a reader has to skip by the chunk's size.
QByteArray fmtBody(int extra)
{
    return le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16) + QByteArray(extra, '\x7f');
}
QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size counts what follows it, so the four bytes of WAVE are added to the chunks.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// 16-bit little-endian samples of a tone or a chirp, at 8 kHz.
QByteArray pcm(int samples, double from = 440, double to = 440, double amplitude = 0.5)
{
    QByteArray out;
    double phase = 0;
    for (int i = 0; i < samples; ++i) {
        const double f = from + (to - from) * i / std::max(1, samples);
        // Adding up the phase keeps the wave continuous while the frequency changes from one
        // sample to the next.
        phase += 2 * M_PI * f / 8000.0;
        // The step through qint16 keeps the bit pattern of negative samples. The amplitude may not
        // exceed 1, or the value would not fit.
        out += le16(quint16(qint16(std::lround(amplitude * 32767 * std::sin(phase)))));
    }
    return out;
}
QByteArray wav(const QByteArray& samples)
{
    return riff(chunk("fmt ", fmtBody(0)) + chunk("data", samples));
}

// The inverse of pcm() up to rounding, but in sample units and not scaled to 1. A lone last byte
// is ignored.
QVector<double> samplesOf(const QByteArray& bytes)
{
    QVector<double> out;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out << qFromLittleEndian<qint16>(bytes.constData() + i);
    return out;
}

class VoiceConverter : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The file is closed, and with that flushed, when f goes out of scope, so the converter finds
    // all of it on disk.
    QString write(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A file that cannot be opened gives an empty array, which the size checks then report.
    static QByteArray read(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Encodes samples and answers the AMR file's bytes.
    QByteArray encoded(const QByteArray& samples)
    {
        const QString amr = path("enc.amr");
        EXPECT_EQ(EMVoiceConverter::wavToAmr(write("enc.wav", wav(samples)), amr), 0);
        return read(amr);
    }
    // New for each test and deleted with it, so the checks for absent and left-over files see this
    // test's files alone.
    QTemporaryDir dir;
};

TEST_F(VoiceConverter, EncodesWholeFramesOfTwelvePointTwoKilobits)
{
    // Samples that do not fill a frame are dropped: 1000 samples make 6 frames of 160, and the
    // last 40 are lost.
    const struct {
        int samples;
        int frames;
    } cases[] = { { 8000, 50 }, { 1000, 6 }, { 160, 1 } };
    for (const auto& c : cases) {
        const QByteArray amr = encoded(pcm(c.samples));
        // Six bytes of file mark, then per frame one header byte and 31 bytes of speech.
        ASSERT_EQ(amr.size(), 6 + 32 * c.frames) << c.samples;
        EXPECT_TRUE(amr.startsWith("#!AMR\n"));
        // 0x3C is 0 0111 1 00 in bits: frame type 7, the 12.2 kbit/s mode, with the quality bit
        // set.
        for (int f = 0; f < c.frames; ++f)
            EXPECT_EQ(quint8(amr.at(6 + 32 * f)), 0x3C) << "frame " << f << " of " << c.samples;
    }
    EXPECT_EQ(encoded(pcm(8000)).size(), 1606);
}

TEST_F(VoiceConverter, FindsTheSamplesByTheChunksOwnSizes)
{
    const QByteArray twoFrames = pcm(320);
    // The search has to reach the data whatever precedes it. "abc" takes 4 bytes after its chunk
    // header, not 3, so ignoring the pad byte would miss the next chunk by one. In the case of the
    // declared size, the chunk is followed by more bytes but claims 320, which is one frame.
    const struct {
        const char* what;
        QByteArray file;
        int frames; // 0: no AMR file at all
    } cases[] = {
        { "plain 16-byte format chunk", wav(twoFrames), 2 },
        { "18-byte format chunk", riff(chunk("fmt ", fmtBody(2)) + chunk("data", twoFrames)), 2 },
        { "20-byte format chunk", riff(chunk("fmt ", fmtBody(4)) + chunk("data", twoFrames)), 2 },
        { "odd chunk with its pad byte before the data",
            riff(chunk("fmt ", fmtBody(0)) + chunk("LIST", "abc") + chunk("data", twoFrames)), 2 },
        { "only what the data chunk declares",
            riff(chunk("fmt ", fmtBody(0)) + chunk("data", twoFrames, 320) + QByteArray(640, '\x55')), 1 },
        { "no data chunk", riff(chunk("fmt ", fmtBody(0)) + chunk("LIST", pcm(400))), 0 },
        { "less than one frame", wav(pcm(159)), 0 },
        { "cut in the header", wav(twoFrames).left(20), 0 },
    };
    for (const auto& c : cases) {
        const QString amr = path("out.amr");
        // Without this, the output of the previous case could pass for this one's.
        QFile::remove(amr);
        const int answer = EMVoiceConverter::wavToAmr(write("in.wav", c.file), amr);
        EXPECT_EQ(answer, c.frames > 0 ? 0 : 1) << c.what;
        if (c.frames > 0)
            EXPECT_EQ(read(amr).size(), 6 + 32 * c.frames) << c.what;
        else
            EXPECT_FALSE(QFile::exists(amr)) << c.what << ": a failure leaves no file";
    }
    // The one file is in.wav. This count relies on the last case being a failure, since a success
    // would leave out.amr beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left behind";
}

TEST_F(VoiceConverter, WritesTheFortyEightByteHeader)
{
    FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    // The second argument counts frames: 3 frames are 960 bytes of data. The RIFF size is then
    // 1000, as 40 of the 48 header bytes follow the size field.
    voice_write_wav_header(f, 3);
    // Room for more than the expected 48 bytes, so a header that is too long shows up in the
    // comparison.
    QByteArray got(64, '\0');
    std::rewind(f);
    got.resize(qsizetype(std::fread(got.data(), 1, size_t(got.size()), f)));
    std::fclose(f);
    const QByteArray expected = "RIFF" + le32(40 + 960) + "WAVE" + "fmt " + le32(20) + le16(1) + le16(1) + le32(8000)
        + le32(16000) + le16(2) + le16(16) + le32(0) + "data" + le32(960);
    EXPECT_EQ(got, expected);

    // 480 samples are again 3 frames, so a converted file must begin with the very same header.
    const QString out = path("d.wav");
    ASSERT_EQ(EMVoiceConverter::amrToWav(write("d.amr", encoded(pcm(480))), out), 0);
    const QByteArray decoded = read(out);
    EXPECT_EQ(decoded.size(), 48 + 3 * 320);
    EXPECT_EQ(decoded.left(48), expected);
}

TEST_F(VoiceConverter, DecodesFramesByTheFirstHeaderByte)
{
    const QByteArray amr = encoded(pcm(1600)); // 10 frames
    const QByteArray frames = amr.mid(6);
    // None of the five inserted bytes equals the 0x3C that begins the first frame, not even the
    // close 0x3D, so all of them are to be skipped.
    QByteArray stray = amr.left(6 + 3 * 32) + QByteArray("\x01\x02\xff\x00\x3d", 5) + amr.mid(6 + 3 * 32);
    // The first frame's header byte decides how long frames are. Cutting 10 bytes leaves 22 of the
    // last 32, so 9 frames remain. 0x44 is type 8, with five bytes after the header, and 0x7C is
    // type 15, with none; both still give a full 320 bytes of sound per frame. Types 9 and 14,
    // from 0x4C and 0x74, are refused.
    const struct {
        const char* what;
        QByteArray file;
        int frames; // 0: no WAV file
    } cases[] = {
        { "whole frames", amr, 10 },
        { "stray bytes between frames", stray, 10 },
        { "a cut last frame is dropped", amr.left(amr.size() - 10), 9 },
        { "no frame: one frame of the cleared buffer", "#!AMR\n", 1 },
        { "comfort-noise frames of five bytes",
            "#!AMR\n" + QByteArray("\x44\x11\x22\x33\x44\x55", 6) + QByteArray("\x44\x01\x02\x03\x04\x05", 6), 2 },
        { "empty frames", "#!AMR\n" + QByteArray("\x7c\x7c\x7c", 3), 3 },
        { "a first frame of a reserved type", "#!AMR\n" + QByteArray("\x4c") + frames, 0 },
        { "a first frame of type 14", "#!AMR\n" + QByteArray("\x74") + frames, 0 },
        { "wide-band", "#!AMR-WB\n" + frames, 0 },
        { "text", "hello, this is no voice", 0 },
        { "empty", "", 0 },
    };
    for (const auto& c : cases) {
        const QString out = path("out.wav");
        QFile::remove(out);
        const int answer = EMVoiceConverter::amrToWav(write("in.amr", c.file), out);
        EXPECT_EQ(answer, c.frames > 0 ? 0 : 1) << c.what;
        if (c.frames > 0)
            EXPECT_EQ(read(out).size(), 48 + 320 * c.frames) << c.what;
        else
            EXPECT_FALSE(QFile::exists(out)) << c.what;
    }
    // The 0 of this function means failure here, while amrToWav() above answers 0 for success and
    // 1 for failure.
    EXPECT_EQ(voice_amr_to_wav_file(path("missing.amr"), path("x.wav")), 0);
}

TEST_F(VoiceConverter, AChirpSurvivesTheCodec)
{
    // A rising tone does not repeat itself, so the correlation below has one clear best delay. A
    // steady tone would match again a period later.
    const QByteArray original = pcm(8000, 200, 2000, 0.4);
    const QString out = path("chirp.wav");
    ASSERT_EQ(EMVoiceConverter::amrToWav(write("chirp.amr", encoded(original)), out), 0);
    const std::optional<VoiceWavSamples> decoded = voice_read_wav_file(out);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format.sampleRate, 8000);
    EXPECT_EQ(decoded->format.channels, 1);
    const QVector<double> a = samplesOf(original);
    const QVector<double> b = samplesOf(decoded->pcm);
    ASSERT_EQ(a.size(), b.size());
    // The codec delays its output by a few samples; the best lag within 20 ms is taken as that delay.
    double best = -1;
    int bestLag = 0;
    // Correlation divided by both energies, so a change of loudness does not count. Leaving out
    // 800 samples at either end skips the codec's start and also keeps i + lag inside b, as lag is
    // at most 160.
    for (int lag = 0; lag <= 160; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (int i = 800; i + lag < a.size() - 800; ++i) {
            ab += a[i] * b[i + lag];
            aa += a[i] * a[i];
            bb += b[i + lag] * b[i + lag];
        }
        const double r = ab / std::sqrt(aa * bb);
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    EXPECT_GE(best, 0.8) << "at a delay of " << bestLag << " samples";
}

TEST_F(VoiceConverter, RecognisesFilesByTheirFirstBytes)
{
    // The whole mark with its line break is needed for AMR, which keeps out the wide-band
    // "#!AMR-WB" and the short "#!AM". The answers are 1 or 0, and a file that does not exist
    // gives 0.
    const struct {
        QByteArray bytes;
        int amr;
        int mp3;
    } cases[] = {
        { "#!AMR\n\x3c", 1, 0 },
        { "#!AMR-WB\n", 0, 0 },
        { "#!AM", 0, 0 },
        { "ID3\x03", 0, 1 },
        { "", 0, 0 },
    };
    for (const auto& c : cases) {
        const QString p = write("probe", c.bytes);
        EXPECT_EQ(EMVoiceConverter::isAMRFile(p), c.amr) << c.bytes.toStdString();
        EXPECT_EQ(EMVoiceConverter::isMP3File(p), c.mp3) << c.bytes.toStdString();
    }
    EXPECT_EQ(EMVoiceConverter::isAMRFile(path("none")), 0);
    EXPECT_EQ(EMVoiceConverter::isMP3File(path("none")), 0);
}

} // namespace
