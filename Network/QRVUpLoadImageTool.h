#pragma once

#include "Platform/Hook.h"
#include "Platform/net/NetError.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {
class MultipartUploader;
}

// An upload's progress ring over the calling screen.
class UploadProgressRing {
public:
    virtual ~UploadProgressRing() = default;
    // Shows the ring at this fraction (0 to 1) with its text.
    virtual void setProgress(double fractionCompleted, const QString& text) = 0;
    virtual void hide() = 0;
};

// Makes the progress rings. The request road paints nothing: the screen base installs the maker of
// the real ring; until one is installed an upload runs unseen.
class UploadProgressRings : public platform::Hook<UploadProgressRings> {
public:
    virtual ~UploadProgressRings() = default;
    // A ring on the view, hidden until its first progress; its widget dies with the view.
    virtual std::unique_ptr<UploadProgressRing> ringOn(QWidget* view) = 0;
};

// Uploads one picture to the service's image store and hands back the address the service keeps it
// under, with the upload's progress as a ring on the calling screen.
class QRVUpLoadImageTool final : public QObject {
public:
    using Success = std::function<void(const QString& imageHref)>;
    using Failure
        = std::function<void(const std::optional<platform::NetError>& error, const std::optional<QString>& msg)>;

    static QRVUpLoadImageTool& shared();

    // Exactly one of the blocks runs, on the GUI thread. Success needs status 200 and a non-empty
    // `data.image_href`: callers register the address with the service and must not get an empty one.
    void postImageWithImage(const QImage& image, QWidget* view, Success success, Failure failure);

    // Several pictures in one request to the list store, as parts "image1", "image2"… (JPEG at the
    // given quality, 0 to 100), with no progress ring. Success is status 200; the block gets
    // `data.image_href` as the service wrote it (the addresses joined by ","). Exactly one block runs.
    void postImagesWithImages(const QList<QImage>& images, int jpegQuality, Success success, Failure failure);
    void refreshUI(double fractionCompleted);

    static QString progressText(double fractionCompleted);

private:
    QRVUpLoadImageTool();
    std::unique_ptr<UploadProgressRing> m_ring;
    platform::MultipartUploader* m_uploader = nullptr;
};
