#pragma once

#include <QImage>
#include <QtGlobal>
#include <optional>

namespace platform::media {

// A sender's wall-clock time painted into its frames, read back from the decoded ones, so that a
// receiver in another process measures capture → decoded picture. Forty 16 × 16 blocks across the top
// rows of a frame at least 640 pixels wide: two marker blocks, then 38 bits of milliseconds.
struct FrameStamp {
    static constexpr int kBlock = 16;
    static constexpr int kBlocks = 40;
    static constexpr int kBits = kBlocks - 2;
    static constexpr qint64 kModulus = qint64(1) << kBits;

    // Paints into the luma plane of an 8-bit YUV frame.
    static void paint(uchar* luma, int stride, int width, qint64 milliseconds);
    // The stamp of a decoded frame; none when the frame carries none.
    static std::optional<qint64> read(const QImage& frame);
    // Milliseconds from the stamp to `now`, both wall-clock.
    static qint64 elapsed(qint64 stamp, qint64 now) { return ((now - stamp) % kModulus + kModulus) % kModulus; }
};

} // namespace platform::media
