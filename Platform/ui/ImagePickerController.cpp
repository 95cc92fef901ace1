#include "Platform/ui/ImagePickerController.h"

#include "Platform/Services.h"

namespace platform {

ImagePickerController::ImagePickerController(QWidget* parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("照片"));
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type)
{
    return Services::get<ImageSource>().isSourceTypeAvailable(type);
}

QImage ImagePickerController::squareCrop(const QImage& picture)
{
    const int side = std::min(picture.width(), picture.height());
    return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

void ImagePickerController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (m_asked)
        return;
    m_asked = true;
    QPointer<ImagePickerController> self(this);
    Services::get<ImageSource>().choose(m_sourceType, view(), [self](const std::optional<QImage>& picture) {
        if (!self || !self->m_delegate)
            return;
        if (!picture || picture->isNull()) {
            self->m_delegate->imagePickerControllerDidCancel(self);
            return;
        }
        self->m_delegate->didFinishPickingImage(self, self->m_allowsEditing ? squareCrop(*picture) : *picture);
    });
}

} // namespace platform
