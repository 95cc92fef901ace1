#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <optional>

namespace platform {

// Voice files: AMR-NB in the single-channel storage format ("#!AMR\n", then frames of one header byte
// and their speech bytes) on the wire, 8 kHz mono 16-bit WAV where the device records and plays.
// A frame is 160 samples, 20 ms.
inline constexpr int kVoiceSampleRate = 8000;
inline constexpr int kVoiceFrameSamples = 160;
inline constexpr int kVoiceWavHeaderSize = 48;

// The speech bytes that follow a frame header of this type: the eight speech modes, the comfort-noise
// frame (8) and the empty frame (15); -1 for the types no file of ours may start with (9 to 14).
int voice_amr_speech_bytes(int frameType);

// WAV file → AMR file in mode 12.2 kbit/s: answers the number of frames written, 0 on failure. Only
// one channel of 16-bit samples is read. The AMR file appears whole or not at all.
int voice_wav_to_amr_file(const QString& wavPath, const QString& amrPath, int channels, int bitsPerSample);
// AMR file → WAV file (the 48-byte header, then the samples): answers the number of frames written, 0
// on failure. The WAV file appears whole or not at all.
int voice_amr_to_wav_file(const QString& amrPath, const QString& wavPath);
// Writes the 48-byte header for this many frames at the file's current position.
void voice_write_wav_header(FILE* file, int frames);
// The same header for 8 kHz mono 16-bit samples of any length (the recorder's).
void voice_write_wav_header_bytes(FILE* file, quint32 dataBytes);

// The same conversions between open files; the WAV side of the decoder must be open for update.
int voice_wav_to_amr_stream(FILE* wav, FILE* amr, int channels, int bitsPerSample);
int voice_amr_to_wav_stream(FILE* amr, FILE* wav);

// Reading a WAV file: the format chunk's values and where its samples lie.
struct VoiceWavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};
// Positions the file at the first byte of the data chunk and answers the chunk's declared size; the
// format chunk is skipped by its own size, and none when the file has no data chunk.
std::optional<quint32> voice_wav_find_data(FILE* wav, VoiceWavFormat* format = nullptr);
// The samples of a WAV file, read only within its data chunk; none when it has no data chunk.
struct VoiceWavSamples {
    VoiceWavFormat format;
    QByteArray pcm;
};
std::optional<VoiceWavSamples> voice_read_wav_file(const QString& path);

// The answers are 0 for success and 1 for failure.
class EMVoiceConverter final {
public:
    EMVoiceConverter() = delete;

    // 0 when at least one frame was written; otherwise 1 and no file.
    static int wavToAmr(const QString& wavPath, const QString& amrSavePath);
    static int amrToWav(const QString& amrPath, const QString& wavSavePath);
    // 1 when the file starts with "#!AMR\n" (or "ID3"), else 0, also when it cannot be opened.
    static int isAMRFile(const QString& path);
    static int isMP3File(const QString& path);
};

} // namespace platform
