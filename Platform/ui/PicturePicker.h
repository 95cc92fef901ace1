#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// Picks one picture for a screen, from the photo library or the camera. With editing allowed the
// picture handed back is its centred square, as the phone's editor crops it. Tests install a fake.
class PicturePicker {
public:
    enum class Source { PhotoLibrary, Camera };
    using Picked = std::function<void(const std::optional<QImage>& picture)>; // none: cancelled

    // Told to the person when a source is missing.
    static constexpr auto kNoCameraText = "此设备没有摄像头，无法拍照";

    static std::shared_ptr<PicturePicker> createDefault();
    virtual ~PicturePicker() = default;

    virtual bool isSourceTypeAvailable(Source source) const = 0;
    // Presents the picker over `over`; `picked` runs once, on the GUI thread.
    virtual void pick(Source source, bool allowsEditing, QWidget* over, Picked picked) = 0;

    static QImage centredSquare(const QImage& picture);
};

} // namespace platform
