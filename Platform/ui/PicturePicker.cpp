/*
 * Lets a person choose an image file in a Qt dialog and hands the decoded picture to a callback.
 * pick returns once the dialog is open, and the answer follows from its finished signal.
 * Cancelling and a file that cannot be read both answer with no picture.
 */
#include "Platform/ui/PicturePicker.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace platform {

namespace {

// The desktop's photo library is a folder of pictures; it has no camera of its own.
class LocalPicturePicker final : public PicturePicker {
public:
    bool isSourceTypeAvailable(Source source) const override { return source == Source::PhotoLibrary; }

    void pick(Source source, bool allowsEditing, QWidget* over, Picked picked) override
    {
        if (!isSourceTypeAvailable(source)) {
            // Here the answer comes before pick returns.
            picked(std::nullopt);
            return;
        }
        auto* dialog = new QFileDialog(over, QStringLiteral("从相册选择图片"),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
            QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif *.webp)"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The callback is copied into the lambda, because pick has returned by the time it runs.
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, allowsEditing, picked](int result) {
            const QStringList files = dialog->selectedFiles();
            if (result != QDialog::Accepted || files.isEmpty()) {
                picked(std::nullopt);
                return;
            }
            QImageReader reader(files.first());
            // Applies the orientation stored in the file, so the square is cut from the upright
            // picture.
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            if (image.isNull()) {
                picked(std::nullopt);
                return;
            }
            picked(allowsEditing ? centredSquare(image) : image);
        });
        dialog->open();
    }
};

} // namespace

std::shared_ptr<PicturePicker> PicturePicker::createDefault()
{
    return std::make_shared<LocalPicturePicker>();
}

// The shorter side sets the square and the surplus is halved: 400 by 300 gives a side of 300 taken
// from x 50, y 0.
QImage PicturePicker::centredSquare(const QImage& picture)
{
    const int side = std::min(picture.width(), picture.height());
    return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

} // namespace platform
