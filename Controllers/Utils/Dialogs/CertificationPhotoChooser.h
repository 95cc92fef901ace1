#pragma once

#include "Platform/ui/ImagePickerController.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

namespace platform {
class ViewController;
}

// The source sheet of the certification pages ("拍照" where the device has a camera, "从相册选择",
// "取消") and the image picker presented over the page, editing allowed. A cancelled sheet or picker
// changes nothing.
class CertificationPhotoChooser final : public QObject, public platform::ImagePickerControllerDelegate {
public:
    using Picked = std::function<void(const QImage& editedImage)>;

    explicit CertificationPhotoChooser(platform::ViewController* screen);

    // `opened` runs as the sheet opens; `picked` once a picture comes back.
    void choose(Picked picked, const std::function<void()>& opened = {});

    void didFinishPickingImage(platform::ImagePickerController* picker, const QImage& editedImage) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController* picker) override;

private:
    void openPicker(platform::ImagePickerController::SourceType type, Picked picked);

    QPointer<platform::ViewController> m_screen;
    Picked m_picked;
};
