// Cost of reading a camera frame for QR codes: a 1280 × 720 frame with one code in the viewfinder's
// square, decoded whole and as the square the scanner crops. A frame must decode within a frame
// time of a 30 fps camera (33 ms), and the crop must cost no more than the whole frame.
#include "Platform/kits/QrScanner.h"
#include "support/QrWriter.h"

#include <benchmark/benchmark.h>

namespace {

const QSize kFrame(1280, 720);

QRect square()
{
    return platform::QrScanner::frameRectFor(QRectF(92.5, 140, 190, 190), QSize(375, 667), kFrame);
}

const QImage& frame()
{
    static const QImage f = qrwriter::frameWithCodes(kFrame,
        { { QStringLiteral("http://localhost:8600/qr-login/wc-20261216-7f3a"), square().adjusted(8, 8, -8, -8) } });
    return f;
}

void QrDecodeWholeFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const QStringList texts = platform::QrScanner::decode(frame());
        if (texts.size() != 1)
            state.SkipWithError("the code was not read");
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(QrDecodeWholeFrame)->Unit(benchmark::kMillisecond);

void QrDecodeSquareCrop(benchmark::State& state)
{
    const QRect crop = square();
    for (auto _ : state) {
        const QStringList texts = platform::QrScanner::decode(frame(), crop);
        if (texts.size() != 1)
            state.SkipWithError("the code was not read");
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(QrDecodeSquareCrop)->Unit(benchmark::kMillisecond);

// A frame without any code: the decoder searches all of it, the slowest case.
void QrDecodeEmptyFrame(benchmark::State& state)
{
    const QImage empty = qrwriter::frameWithCodes(kFrame, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::QrScanner::decode(empty));
}
BENCHMARK(QrDecodeEmptyFrame)->Unit(benchmark::kMillisecond);

} // namespace
