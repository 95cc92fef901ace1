#pragma once

#include "Platform/net/NetError.h"
#include "Platform/ui/ProgressHud.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class MultipartUploader;
}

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
    platform::ProgressHud* hud() const { return m_hud; }

    static QString progressText(double fractionCompleted);

private:
    QRVUpLoadImageTool();
    QPointer<platform::ProgressHud> m_hud;
    platform::MultipartUploader* m_uploader = nullptr;
};
