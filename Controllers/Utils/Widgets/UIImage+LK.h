#pragma once

#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QPainter;

// A picture drawn stretched by its middle: the caps keep their size, the one column and row between
// them stretch.
struct StretchableImage {
    QPixmap image;
    int leftCapWidth = 0;
    int topCapHeight = 0;

    bool isNull() const { return image.isNull(); }
    void draw(QPainter& painter, const QRect& target) const;
};

// Picture operations: stretchable backgrounds, scaling and cropping, rounded corners, per-pixel
// colour operations, loading the "@2x" pictures of the app's resources, and a probe that learns a
// remote picture's pixel size from a few bytes. Sizes are in points unless pixels are named.
namespace UIImageLK {

// The named picture, stretchable by its middle pixel (caps of half its width and height).
StretchableImage middleStretchableImageWithKey(const QString& key);

// Where the resource pictures are looked for, in order: the app's resources (":/images/", ":/") unless
// set otherwise (tests use folders of their own).
void setBundleSearchPaths(const QStringList& folders);

// A resource picture by file name; a name without an extension is a "png". On a screen of scale 2 or
// more the "@2x" file is read, at scale 2. Null when the file is missing.
QImage imageContentFileWithName(const QString& name, qreal screenScale = 0);
QImage imageContentFileWithName(const QString& name, const QString& type, qreal screenScale = 0);

// Drawn stretched into a new transparent picture of that size, at scale 1.
QImage imageWithImageScaledToSize(const QImage& image, const QSize& size);
// The part of the picture inside a rectangle of its pixels, at scale 1.
QImage imageWithImageCutToRect(const QImage& image, const QRect& rect);
// Fitted whole and centred into a transparent picture of that size at the screen's scale.
QImage imageWithImageRatioToSize(const QImage& image, const QSize& size, qreal screenScale = 0);
// The picture itself when it is smaller than the size both ways; fitted otherwise.
QImage imageWithImageRatioCompressToSize(const QImage& image, const QSize& size, qreal screenScale = 0);
// Drawn stretched into a picture of that size (whole pixels) with corners rounded to 5 pixels.
QImage imageWithImageRoundRect(const QImage& image, const QSize& size);
// Decoded, at the given scale, as stored (no orientation turn).
QImage imageWithData2(const QByteArray& data, qreal scale);

// The first three bytes of every pixel times the factor, cut to whole numbers (and to 255).
QImage imageWithImageDarkValue(const QImage& image, double factor);
// Grey and tint operations by type on the first three bytes b0, b1, b2 of every pixel: 0 halves them,
// 1 sets each to (77 b0 + 28 b1 + 151 b2) / 256, 2 keeps b0 and scales b1 by 0.7 and b2 by 0.4,
// 3 inverts them; other types change nothing.
QImage imageWithImageGrayLevelType(const QImage& image, int type);
// Calls the operation with the first three bytes of every pixel, in the picture's byte order; the
// fourth is left alone. A picture without 4 bytes a pixel is first made one (RGBA). The picture itself
// without an operation; null for a null picture.
using PixelOperation = std::function<void(uchar* b0, uchar* b1, uchar* b2)>;
QImage imageWithImagePixelOperationBlock(const QImage& image, const PixelOperation& operation);

// A remote picture's pixel size from its header bytes, fetched with an HTTP range request chosen by
// the path's extension (png, gif, anything else as JPEG); when that gives nothing, the whole picture
// is fetched and decoded. Both go through the app's one picture loader (RemoteImage::loader()), with
// its address and status checks and its cache. The size comes to `done` on the GUI thread, once,
// never from inside the call: 0 x 0 when the loader refuses the address or nothing works.
using SizeCallback = std::function<void(QSize size)>;
void downloadImageSizeWithURL(const QUrl& url, SizeCallback done);
void downloadImageSizeWithURL(const QString& url, SizeCallback done);
void downloadPNGImageSizeWithRequest(const QUrl& url, SizeCallback done);
void downloadGIFImageSizeWithRequest(const QUrl& url, SizeCallback done);
void downloadJPGImageSizeWithRequest(const QUrl& url, SizeCallback done);

// There is no disk cache to search: always empty.
QByteArray diskImageDataBySearchingAllPathsForKey(const QString& key);

} // namespace UIImageLK
