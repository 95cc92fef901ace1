/*
 * Loads, scales, crops and recolours pictures, and finds a remote picture's size from its header
 * bytes. The picture functions return their result and leave the picture passed in unchanged. The
 * size probe is asynchronous: downloadImageSizeWithURL picks a format by extension, that format's
 * function asks the loader for a short byte range, and an answer of 0 x 0 makes it load the whole
 * picture instead. The list of resource folders is the state kept here between calls.
 */
#include "Controllers/Utils/Widgets/UIImage+LK.h"

#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Network/BaseRequest.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/ui/Image.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <qdrawutil.h>

void StretchableImage::draw(QPainter& painter, const QRect& target) const
{
    if (image.isNull())
        return;
    const QSize s = image.deviceIndependentSize().toSize();
    // One column and one row stay between the caps: with a width of 30 and a left cap of 15, the
    // right cap is 30 - 15 - 1 = 14. The max keeps a cap wider than the picture from giving a
    // negative margin.
    const QMargins caps(leftCapWidth, topCapHeight, std::max(0, s.width() - leftCapWidth - 1),
        std::max(0, s.height() - topCapHeight - 1));
    qDrawBorderPixmap(&painter, target, caps, image);
}

namespace UIImageLK {

namespace {
qreal mainScreenScale(qreal given)
{
    if (given > 0)
        return given;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QSizeF pointSize(const QImage& image)
{
    return image.deviceIndependentSize();
}

// The app's resources play the main bundle: pictures under images/, anything else at the root.
QStringList& searchPaths()
{
    static QStringList paths { QStringLiteral(":/images/"), QStringLiteral(":/") };
    return paths;
}

QByteArray bundleFile(const QString& fileName)
{
    // The first folder with a file that opens wins. An empty result means that none did, or that
    // the file itself is empty.
    for (const QString& dir : std::as_const(searchPaths())) {
        QFile f(dir + (dir.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + fileName);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
    }
    return {};
}

// The bytes of a part of the picture, through the app's one picture loader and its checks (an
// allowed address, no redirect, a 2xx status). Asynchronous: a nested event loop here would deliver
// taps to screens whose code is still on the stack.
void fetchRangeOf(const QUrl& url, const QByteArray& range, std::function<void(const QByteArray&)> done)
{
    RemoteImage::loader().fetchRange(url, range, std::move(done));
}

// Calls back later, never from inside the caller's own call.
void later(SizeCallback done, QSize size)
{
    // The queued call runs from the event loop of the thread BaseRequest::shared() lives in, and
    // is dropped if that object is destroyed first.
    QMetaObject::invokeMethod(
        &BaseRequest::shared(), [done = std::move(done), size] { done(size); }, Qt::QueuedConnection);
}

quint32 be32(const QByteArray& b, int at)
{
    // The casts to uchar matter: where char is signed, a byte such as 0x80 would otherwise widen
    // to a negative number and set the higher bits. 00 00 02 80 gives 640. The caller must have
    // checked that at + 3 is in range.
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
        | quint32(uchar(b[at + 3]));
}
quint16 be16(const QByteArray& b, int at)
{
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}
quint16 le16(const QByteArray& b, int at)
{
    return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8));
}
} // namespace

void setBundleSearchPaths(const QStringList& folders)
{
    // An empty list restores the defaults.
    searchPaths() = folders.isEmpty() ? QStringList { QStringLiteral(":/images/"), QStringLiteral(":/") } : folders;
}

StretchableImage middleStretchableImageWithKey(const QString& key)
{
    StretchableImage out;
    out.image = platform::imageNamed(key);
    if (out.image.isNull())
        return out;
    const QSize s = out.image.deviceIndependentSize().toSize();
    // Integer halves: a width of 31 gives a left cap of 15, and draw then leaves 15 for the right
    // one.
    out.leftCapWidth = s.width() / 2;
    out.topCapHeight = s.height() / 2;
    return out;
}

QImage imageContentFileWithName(const QString& name, qreal screenScale)
{
    const QFileInfo info(name);
    const QString ext = info.suffix();
    if (ext.isEmpty())
        return imageContentFileWithName(name, QStringLiteral("png"), screenScale);
    // Only the last suffix is cut, with its dot: "a.b.png" is split into "a.b" and "png".
    return imageContentFileWithName(name.left(name.size() - ext.size() - 1), ext, screenScale);
}

QImage imageContentFileWithName(const QString& name, const QString& type, qreal screenScale)
{
    const QString dotType = type.isEmpty() ? QString() : QLatin1Char('.') + type;
    // On such a screen only the "@2x" file is tried: if it is missing the result is null, with no
    // step down to the plain file.
    if (mainScreenScale(screenScale) >= 2) {
        const QString hiName = name.endsWith(QLatin1String("@2x")) ? name : name + QStringLiteral("@2x");
        const QByteArray data = bundleFile(hiName + dotType);
        return data.isEmpty() ? QImage() : imageWithData2(data, 2);
    }
    const QByteArray data = bundleFile(name + dotType);
    return data.isEmpty() ? QImage() : QImage::fromData(data);
}

QImage imageWithImageScaledToSize(const QImage& image, const QSize& size)
{
    if (size.isEmpty())
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

QImage imageWithImageCutToRect(const QImage& image, const QRect& rect)
{
    // A rectangle partly outside is trimmed to the picture; copy alone would pad the outside with
    // zero pixels.
    const QRect inside = rect.intersected(image.rect());
    if (inside.isEmpty())
        return {};
    QImage out = image.copy(inside);
    // copy keeps the source's pixel ratio, so it is reset here.
    out.setDevicePixelRatio(1);
    return out;
}

QImage imageWithImageRatioToSize(const QImage& image, const QSize& size, qreal screenScale)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const qreal scale = mainScreenScale(screenScale);
    const QSizeF from = pointSize(image);
    // Single precision, as the fitting factor always was.
    const float f = std::min(float(size.height()) / float(from.height()), float(size.width()) / float(from.width()));
    // The smaller ratio makes both sides fit: 200 x 100 into 100 x 100 gives min(1, 0.5) = 0.5,
    // drawn as 100 x 50 with 25 free above and below.
    const QSizeF drawn(from.width() * f, from.height() * f);
    QImage out(size * scale, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so that the painter works in points: a size of 100 x 100 at scale 2 has
    // 200 x 200 pixels, yet the drawing below still counts in 100 x 100.
    out.setDevicePixelRatio(scale);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(
        QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn), image);
    return out;
}

QImage imageWithImageRatioCompressToSize(const QImage& image, const QSize& size, qreal screenScale)
{
    const QSizeF s = pointSize(image);
    // Both sides must be strictly smaller. A picture of equal width goes on to be fitted and comes
    // back padded to the full size.
    if (s.width() < size.width() && s.height() < size.height())
        return image;
    return imageWithImageRatioToSize(image, size, screenScale);
}

QImage imageWithImageRoundRect(const QImage& image, const QSize& size)
{
    if (size.isEmpty())
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(out.rect()), 5, 5);
    // The clip has to be set before the picture is drawn; the corners outside it stay transparent.
    p.setClipPath(clip);
    p.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

QImage imageWithData2(const QByteArray& data, qreal scale)
{
    QImage image = QImage::fromData(data);
    if (!image.isNull())
        image.setDevicePixelRatio(scale > 0 ? scale : 1);
    return image;
}

QImage imageWithImageDarkValue(const QImage& image, double factor)
{
    // Factors above 1 brighten; a byte cannot go past 255.
    const auto dark = [factor](uchar v) { return uchar(std::clamp(int(v * factor), 0, 255)); };
    // With factor 1.5, 100 becomes 150, and 200 becomes 300, held at 255; without the clamp the
    // cast to uchar would wrap it to 44.
    return imageWithImagePixelOperationBlock(image, [&dark](uchar* b0, uchar* b1, uchar* b2) {
        *b0 = dark(*b0);
        *b1 = dark(*b1);
        *b2 = dark(*b2);
    });
}

QImage imageWithImageGrayLevelType(const QImage& image, int type)
{
    return imageWithImagePixelOperationBlock(image, [type](uchar* b0, uchar* b1, uchar* b2) {
        switch (type) {
        case 0:
            *b0 = uchar(*b0 / 2);
            *b1 = uchar(*b1 / 2);
            *b2 = uchar(*b2 / 2);
            break;
        case 1: {
            // The weights add up to 256, so the result fits a byte: three bytes of 255 give 255
            // again.
            const uchar v = uchar((77 * *b0 + 28 * *b1 + 151 * *b2) / 256);
            *b0 = *b1 = *b2 = v;
            break;
        }
        case 2:
            *b1 = uchar(*b1 * 0.7);
            *b2 = uchar(*b2 * 0.4);
            break;
        case 3:
            *b0 = uchar(255 - *b0);
            *b1 = uchar(255 - *b1);
            *b2 = uchar(255 - *b2);
            break;
        default:
            break;
        }
    });
}

QImage imageWithImagePixelOperationBlock(const QImage& image, const PixelOperation& operation)
{
    if (image.isNull())
        return {};
    if (!operation)
        return image;
    // The walk steps 4 bytes a pixel; anything narrower is widened first so it never runs off the data.
    QImage out = image.depth() == 32 ? image.copy() : image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            uchar* px = row + 4 * x;
            // Which colour each byte holds depends on the format: in RGBA8888 the first is red, in
            // ARGB32 on a little-endian machine it is blue.
            operation(px, px + 1, px + 2);
        }
    }
    out.setDevicePixelRatio(1);
    return out;
}

void downloadImageSizeWithURL(const QString& url, SizeCallback done)
{
    // In strict mode a malformed address parses as invalid, which ends in 0 x 0.
    downloadImageSizeWithURL(QUrl(url, QUrl::StrictMode), std::move(done));
}

void downloadImageSizeWithURL(const QUrl& url, SizeCallback done)
{
    // The loader refuses anything but the service's own addresses (no local or resource files).
    if (!url.isValid() || url.host().isEmpty()) {
        later(std::move(done), QSize(0, 0));
        return;
    }
    auto whole = [url, done](QSize size) {
        if (size.width() > 0 || size.height() > 0) {
            done(size);
            // Without this return the full load would start as well and call done a second time.
            return;
        }
        // The whole picture by the loader, which also keeps it for the screen that shows it next.
        RemoteImage::loader().loadImage(url.toString(QUrl::FullyEncoded),
            [done](const QPixmap& image) { done(image.isNull() ? QSize(0, 0) : image.size()); });
    };
    // Taken from the path alone, so a query does not disturb it: /a/b.PNG?x=1 gives png.
    const QString ext = QFileInfo(url.path()).suffix().toLower();
    if (ext == QLatin1String("png"))
        downloadPNGImageSizeWithRequest(url, std::move(whole));
    else if (ext == QLatin1String("gif"))
        downloadGIFImageSizeWithRequest(url, std::move(whole));
    else
        downloadJPGImageSizeWithRequest(url, std::move(whole));
}

void downloadPNGImageSizeWithRequest(const QUrl& url, SizeCallback done)
{
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type, 4 bytes each,
    // so width and height sit at 16 and 20, big-endian. Any other length than 8 bytes counts as no
    // size.
    fetchRangeOf(url, "bytes=16-23", [done = std::move(done)](const QByteArray& b) {
        done(b.size() == 8 ? QSize(int(be32(b, 0)), int(be32(b, 4))) : QSize(0, 0));
    });
}

void downloadGIFImageSizeWithRequest(const QUrl& url, SizeCallback done)
{
    // After the 6-byte GIF signature come width and height, little-endian: 80 02 gives 2 * 256 +
    // 128 = 640.
    fetchRangeOf(url, "bytes=6-9", [done = std::move(done)](const QByteArray& b) {
        done(b.size() == 4 ? QSize(le16(b, 0), le16(b, 2)) : QSize(0, 0));
    });
}

namespace {
QSize jpegSize(const QByteArray& b)
{
    if (b.size() < 89)
        return { 0, 0 };
    const auto at = [&b](int heightAt) {
        if (b.size() < heightAt + 4)
            return QSize(0, 0);
        // A JPEG frame header stores the height before the width.
        return QSize(be16(b, heightAt + 2), be16(b, heightAt));
    };
    // The request asks for 210 bytes. A shorter answer is read as the one-table layout, and needs
    // at least 98 bytes to give a size.
    if (b.size() <= 209)
        return at(94);
    // Right after the start and JFIF header comes one 67-byte quantisation table, or two.
    if (uchar(b[21]) != 0xDB)
        return { 0, 0 };
    // The first table's marker starts at 20 (2 + 18) and its segment ends at 89 (2 + 67 more). A
    // frame header there has its height 5 bytes in, at 94; a second table moves everything 69
    // bytes on, to 163.
    return uchar(b[90]) == 0xDB ? at(163) : at(94);
}
} // namespace

void downloadJPGImageSizeWithRequest(const QUrl& url, SizeCallback done)
{
    // Called directly, this function and its PNG and GIF siblings do not fall back to the whole
    // picture; that step belongs to downloadImageSizeWithURL.
    fetchRangeOf(url, "bytes=0-209", [done = std::move(done)](const QByteArray& b) { done(jpegSize(b)); });
}

QByteArray diskImageDataBySearchingAllPathsForKey(const QString& key)
{
    (void)key;
    return {};
}

} // namespace UIImageLK
