/*
 * Writes a time into the top rows of a picture as light and dark blocks and reads it back by
 * sampling them, highest bit first.
 */
#include "Platform/media/FrameStamp.h"

#include <cstring>

namespace platform::media {

namespace {
constexpr uchar kDark = 16;
constexpr uchar kLight = 235;

bool bitAt(int block, qint64 milliseconds)
{
    if (block == 0)
        return true;
    if (block == 1)
        return false;
    // Block 2 holds bit 37, the highest, and block 39 holds bit 0.
    const int bit = FrameStamp::kBits - 1 - (block - 2);
    return (milliseconds >> bit) & 1;
}
} // namespace

void FrameStamp::paint(uchar* luma, int stride, int width, qint64 milliseconds)
{
    // A frame that is too narrow stays unmarked; the caller must provide at least 16 rows.
    if (width < kBlock * kBlocks)
        return;
    const qint64 value = milliseconds % kModulus;
    for (int row = 0; row < kBlock; ++row) {
        uchar* line = luma + row * stride;
        for (int block = 0; block < kBlocks; ++block)
            std::memset(line + block * kBlock, bitAt(block, value) ? kLight : kDark, kBlock);
    }
}

std::optional<qint64> FrameStamp::read(const QImage& frame)
{
    if (frame.width() < kBlock * kBlocks || frame.height() < kBlock)
        return std::nullopt;
    // The centre of each block: the coder blurs the edges.
    auto light = [&frame](int block) { return qGray(frame.pixel(block * kBlock + kBlock / 2, kBlock / 2)) > 128; };
    // The light and dark marker pair keeps an evenly coloured top edge from passing as a stamp.
    if (!light(0) || light(1))
        return std::nullopt;
    qint64 value = 0;
    for (int block = 2; block < kBlocks; ++block)
        value = (value << 1) | (light(block) ? 1 : 0);
    return value;
}

} // namespace platform::media
