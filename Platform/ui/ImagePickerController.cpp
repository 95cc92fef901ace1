/*
 * Asks the installed ImageSource for one picture, or for a recording in movie mode with the
 * camera, when the view first appears, and hands the answer or a cancel to the delegate. Static
 * helpers crop a picture and export a recording.
 */
#include "Platform/ui/ImagePickerController.h"

#include "Platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // A 400 by 300 picture gives side 300, copied from x 50, y 0.
    return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

std::optional<QString> ImagePickerController::exportMovieAsMpeg4(const QString& recordedFile)
{
    QFile recording(recordedFile);
    if (!recording.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The camera records MPEG-4 already (an ISO media file opens with its "ftyp" box), so the
    // export is a copy under the network-friendly name.
    if (recording.read(8).mid(4) != "ftyp")
        return std::nullopt;
    recording.close();
    const QFileInfo info(recordedFile);
    const QString exported = info.dir().filePath(info.completeBaseName() + QStringLiteral(".mp4"));
    // A recording that already bears the target name is its own export; going on would remove it.
    if (QFileInfo(exported) == info)
        return exported;
    // QFile::copy() does not overwrite, so an earlier export has to go first.
    QFile::remove(exported);
    if (!QFile::copy(recordedFile, exported))
        return std::nullopt;
    return exported;
}

void ImagePickerController::stopVideoCapture()
{
    if (m_capturesMovies && m_sourceType == SourceType::Camera)
        Services::get<ImageSource>().stopMovieCapture();
}

void ImagePickerController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (m_asked)
        return;
    // The source is asked once per picker, even if the view appears again.
    m_asked = true;
    // The answer may arrive after the picker is destroyed; the guarded pointer then drops it.
    QPointer<ImagePickerController> self(this);
    if (m_capturesMovies && m_sourceType == SourceType::Camera) {
        Services::get<ImageSource>().recordMovie(view(), [self](const std::optional<QString>& movie) {
            if (!self || !self->m_delegate)
                return;
            if (movie)
                self->m_delegate->didFinishPickingMovie(self, *movie);
            else
                self->m_delegate->imagePickerControllerDidCancel(self);
        });
        return;
    }
    Services::get<ImageSource>().choose(m_sourceType, view(), [self](const std::optional<QImage>& picture) {
        if (!self || !self->m_delegate)
            return;
        // A null image counts as a cancel, so the delegate never receives an empty picture from
        // the source.
        if (!picture || picture->isNull()) {
            self->m_delegate->imagePickerControllerDidCancel(self);
            return;
        }
        self->m_delegate->didFinishPickingImage(self, self->m_allowsEditing ? squareCrop(*picture) : *picture);
    });
}

} // namespace platform
