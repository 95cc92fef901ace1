#include "Platform/audio/EMVoiceConverter.h"

#include <QFile>
#include <QtEndian>
#include <array>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" {
#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>
}

namespace platform {

namespace {

constexpr char kAmrMagic[] = "#!AMR\n";
constexpr int kAmrMagicSize = 6;
constexpr int kFrameBytes = kVoiceFrameSamples * 2;
// The largest frame of the storage format (mode 12.2 kbit/s) with its header byte.
constexpr int kAmrFrameBufferSize = 32;
// The encoder's output for one frame; it never writes more than a 12.2 kbit/s frame, but its
// interface takes no size.
constexpr int kEncoderOutputSize = 64;

void putLe16(unsigned char* p, quint16 v)
{
    qToLittleEndian(v, p);
}
void putLe32(unsigned char* p, quint32 v)
{
    qToLittleEndian(v, p);
}

// A destination file that appears under its name only when the conversion wrote a frame: it is
// written under a unique temporary name beside it and renamed at the end. A player looking for a
// WAV twin (on another thread) never sees half of one.
class AtomicOutput {
public:
    explicit AtomicOutput(const QString& path)
        : m_path(QFile::encodeName(path))
        , m_temp(m_path + ".XXXXXX")
    {
        const int fd = mkstemp(m_temp.data());
        if (fd < 0)
            return;
        m_file = fdopen(fd, "w+b");
        if (!m_file) {
            ::close(fd);
            std::remove(m_temp.constData());
        }
    }
    ~AtomicOutput()
    {
        if (m_file) {
            std::fclose(m_file);
            std::remove(m_temp.constData());
        }
    }
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    FILE* file() const { return m_file; }
    bool commit()
    {
        const bool flushed = std::fflush(m_file) == 0 && !std::ferror(m_file);
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (flushed && closed && std::rename(m_temp.constData(), m_path.constData()) == 0)
            return true;
        std::remove(m_temp.constData());
        return false;
    }

private:
    QByteArray m_path;
    QByteArray m_temp;
    FILE* m_file = nullptr;
};

FILE* openForReading(const QString& path)
{
    return std::fopen(QFile::encodeName(path).constData(), "rb");
}

int startsWith(const QString& path, const char* magic, size_t size)
{
    FILE* f = openForReading(path);
    if (!f)
        return 0;
    std::array<char, 8> head {};
    const bool match = std::fread(head.data(), 1, size, f) == size && std::memcmp(head.data(), magic, size) == 0;
    std::fclose(f);
    return match ? 1 : 0;
}

} // namespace

int voice_amr_speech_bytes(int frameType)
{
    // Bit rates of the eight speech modes: the bytes of 20 ms, rounded half up.
    static constexpr int kBitRates[] = { 4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200 };
    if (frameType >= 0 && frameType < 8)
        return int(kBitRates[frameType] / 50.0 / 8.0 + 0.5);
    if (frameType == 8) // comfort noise: 39 bits
        return 5;
    if (frameType == 15) // no data
        return 0;
    return -1;
}

void voice_write_wav_header(FILE* file, int frames)
{
    voice_write_wav_header_bytes(file, quint32(frames) * kFrameBytes);
}

void voice_write_wav_header_bytes(FILE* file, quint32 dataBytes)
{
    unsigned char h[kVoiceWavHeaderSize] = {};
    std::memcpy(h, "RIFF", 4);
    putLe32(h + 4, 40 + dataBytes);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    putLe32(h + 16, 20);
    putLe16(h + 20, 1);
    putLe16(h + 22, 1);
    putLe32(h + 24, kVoiceSampleRate);
    putLe32(h + 28, kVoiceSampleRate * 2);
    putLe16(h + 32, 2);
    putLe16(h + 34, 16);
    putLe32(h + 36, 0);
    std::memcpy(h + 40, "data", 4);
    putLe32(h + 44, dataBytes);
    std::fwrite(h, 1, sizeof h, file);
}

std::optional<quint32> voice_wav_find_data(FILE* wav, VoiceWavFormat* format)
{
    unsigned char riff[12];
    if (std::fread(riff, 1, sizeof riff, wav) != sizeof riff)
        return std::nullopt;
    for (;;) {
        unsigned char chunk[8];
        if (std::fread(chunk, 1, sizeof chunk, wav) != sizeof chunk)
            return std::nullopt;
        const quint32 size = qFromLittleEndian<quint32>(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0)
            return size;
        quint64 skip = quint64(size) + (size & 1);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (std::fread(fmt, 1, sizeof fmt, wav) != sizeof fmt)
                return std::nullopt;
            if (format) {
                format->channels = qFromLittleEndian<quint16>(fmt + 2);
                format->sampleRate = int(qFromLittleEndian<quint32>(fmt + 4));
                format->bitsPerSample = qFromLittleEndian<quint16>(fmt + 14);
            }
            skip -= sizeof fmt;
        }
        if (skip > 0 && std::fseek(wav, long(skip), SEEK_CUR) != 0)
            return std::nullopt;
    }
}

std::optional<VoiceWavSamples> voice_read_wav_file(const QString& path)
{
    FILE* f = openForReading(path);
    if (!f)
        return std::nullopt;
    VoiceWavSamples out;
    const std::optional<quint32> size = voice_wav_find_data(f, &out.format);
    if (!size) {
        std::fclose(f);
        return std::nullopt;
    }
    // A declared size past the file's end (a writer that never came back to it) reads what is there.
    char buffer[8192];
    quint64 left = *size;
    while (left > 0) {
        const size_t want = size_t(std::min<quint64>(left, sizeof buffer));
        const size_t got = std::fread(buffer, 1, want, f);
        out.pcm.append(buffer, qsizetype(got));
        if (got < want)
            break;
        left -= got;
    }
    std::fclose(f);
    return out;
}

int voice_wav_to_amr_stream(FILE* wav, FILE* amr, int channels, int bitsPerSample)
{
    if (channels != 1 || bitsPerSample != 16)
        return 0;
    if (std::fwrite(kAmrMagic, 1, kAmrMagicSize, amr) != kAmrMagicSize)
        return 0;
    const std::optional<quint32> dataSize = voice_wav_find_data(wav);
    if (!dataSize)
        return 0;
    void* encoder = Encoder_Interface_init(0);
    if (!encoder)
        return 0;
    int frames = 0;
    quint64 left = *dataSize;
    unsigned char raw[kFrameBytes];
    short speech[kVoiceFrameSamples];
    unsigned char out[kEncoderOutputSize];
    while (left >= kFrameBytes && std::fread(raw, 1, kFrameBytes, wav) == kFrameBytes) {
        left -= kFrameBytes;
        // The encoder works in its input buffer: it gets a copy of the frame.
        for (int i = 0; i < kVoiceFrameSamples; ++i)
            speech[i] = qFromLittleEndian<qint16>(raw + 2 * i);
        const int bytes = Encoder_Interface_Encode(encoder, MR122, speech, out, 0);
        if (bytes <= 0 || std::fwrite(out, 1, size_t(bytes), amr) != size_t(bytes))
            break;
        ++frames;
    }
    Encoder_Interface_exit(encoder);
    return frames;
}

int voice_amr_to_wav_stream(FILE* amr, FILE* wav)
{
    char magic[kAmrMagicSize];
    if (std::fread(magic, 1, kAmrMagicSize, amr) != kAmrMagicSize || std::memcmp(magic, kAmrMagic, kAmrMagicSize) != 0)
        return 0;
    unsigned char frame[kAmrFrameBufferSize] = {};
    // The first frame's header byte is the reference the later frames are found by.
    const int first = std::fgetc(amr);
    int speechBytes = 0;
    if (first != EOF) {
        speechBytes = voice_amr_speech_bytes((first >> 3) & 0x0F);
        // Reserved types have no size: nothing of the file can be decoded.
        if (speechBytes < 0)
            return 0;
        frame[0] = static_cast<unsigned char>(first);
        // A cut first frame is decoded with the rest of its buffer cleared.
        (void)std::fread(frame + 1, 1, size_t(speechBytes), amr);
    }
    const long start = std::ftell(wav);
    voice_write_wav_header(wav, 0);
    void* decoder = Decoder_Interface_init();
    if (!decoder)
        return 0;
    short samples[kVoiceFrameSamples];
    unsigned char raw[kFrameBytes];
    const auto decodeAndWrite = [&] {
        Decoder_Interface_Decode(decoder, frame, samples, 0);
        for (int i = 0; i < kVoiceFrameSamples; ++i)
            qToLittleEndian<qint16>(samples[i], raw + 2 * i);
        return std::fwrite(raw, 1, kFrameBytes, wav) == kFrameBytes;
    };
    // A file without any frame still gives the decoder's output for a cleared frame.
    int frames = decodeAndWrite() ? 1 : 0;
    while (frames > 0 && first != EOF) {
        std::memset(frame, 0, sizeof frame);
        int c;
        // Resynchronise: anything between frames that is not the reference header is skipped.
        while ((c = std::fgetc(amr)) != EOF && c != first) { }
        if (c == EOF)
            break;
        frame[0] = static_cast<unsigned char>(c);
        if (std::fread(frame + 1, 1, size_t(speechBytes), amr) != size_t(speechBytes))
            break; // a cut last frame is dropped
        if (!decodeAndWrite())
            break;
        ++frames;
    }
    Decoder_Interface_exit(decoder);
    if (frames > 0 && std::fseek(wav, start, SEEK_SET) == 0)
        voice_write_wav_header(wav, frames);
    return frames;
}

int voice_wav_to_amr_file(const QString& wavPath, const QString& amrPath, int channels, int bitsPerSample)
{
    FILE* wav = openForReading(wavPath);
    if (!wav)
        return 0;
    AtomicOutput amr(amrPath);
    int frames = 0;
    if (amr.file())
        frames = voice_wav_to_amr_stream(wav, amr.file(), channels, bitsPerSample);
    std::fclose(wav);
    return frames > 0 && amr.commit() ? frames : 0;
}

int voice_amr_to_wav_file(const QString& amrPath, const QString& wavPath)
{
    FILE* amr = openForReading(amrPath);
    if (!amr)
        return 0;
    AtomicOutput wav(wavPath);
    int frames = 0;
    if (wav.file())
        frames = voice_amr_to_wav_stream(amr, wav.file());
    std::fclose(amr);
    return frames > 0 && wav.commit() ? frames : 0;
}

int EMVoiceConverter::wavToAmr(const QString& wavPath, const QString& amrSavePath)
{
    return voice_wav_to_amr_file(wavPath, amrSavePath, 1, 16) > 0 ? 0 : 1;
}

int EMVoiceConverter::amrToWav(const QString& amrPath, const QString& wavSavePath)
{
    return voice_amr_to_wav_file(amrPath, wavSavePath) > 0 ? 0 : 1;
}

int EMVoiceConverter::isAMRFile(const QString& path)
{
    return startsWith(path, kAmrMagic, kAmrMagicSize);
}

int EMVoiceConverter::isMP3File(const QString& path)
{
    return startsWith(path, "ID3", 3);
}

} // namespace platform
