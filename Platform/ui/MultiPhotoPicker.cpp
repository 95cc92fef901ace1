/*
 * Lets the person choose picture files in a file dialog, decodes them and joins them to the
 * pictures chosen earlier. pick returns at once; both callbacks travel in the dialog's finished
 * handler, which calls done before closed.
 */
#include "Platform/ui/MultiPhotoPicker.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace platform {

std::shared_ptr<MultiPhotoPicker> MultiPhotoPicker::createDefault()
{
    return std::make_shared<FileDialogPhotoPicker>();
}

QList<PhotoPickerItem> MultiPhotoPicker::merged(
    const QList<PhotoPickerItem>& alreadyChosen, const QList<PhotoPickerItem>& picked, int maximum)
{
    // mid with a negative length returns the whole list, so a negative maximum is raised to 0.
    // With 3 chosen, 4 picked and a maximum of 5, the loop adds 2.
    QList<PhotoPickerItem> all = alreadyChosen.mid(0, qMax(0, maximum));
    for (const PhotoPickerItem& item : picked) {
        if (all.size() >= maximum)
            break;
        all << item;
    }
    return all;
}

void FileDialogPhotoPicker::pick(
    QWidget* host, const QList<PhotoPickerItem>& alreadyChosen, int maximum, Done done, std::function<void()> closed)
{
    auto* dialog = new QFileDialog(host, QStringLiteral("选择图片"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
        [dialog, alreadyChosen, maximum, done = std::move(done), closed = std::move(closed)](int result) {
            QList<PhotoPickerItem> picked;
            // On cancel picked stays empty, so merged returns just the earlier choice.
            if (result == QDialog::Accepted) {
                for (const QString& file : dialog->selectedFiles()) {
                    QImageReader reader(file);
                    // Applies the orientation stored in the file; otherwise some camera photos
                    // would lie sideways.
                    reader.setAutoTransform(true);
                    const QImage image = reader.read();
                    // A file that can't be decoded is left out and takes no place under the
                    // maximum.
                    if (!image.isNull())
                        picked << PhotoPickerItem { image };
                }
            }
            if (done)
                done(merged(alreadyChosen, picked, maximum));
            if (closed)
                closed();
        });
    dialog->open();
}

} // namespace platform
