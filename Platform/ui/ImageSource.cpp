#include "Platform/ui/ImageSource.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>

namespace platform {

std::shared_ptr<ImageSource> ImageSource::createDefault()
{
    return std::make_shared<LocalImageSource>();
}

bool LocalImageSource::isSourceTypeAvailable(Kind kind) const
{
    return kind == Kind::PhotoLibrary;
}

void LocalImageSource::choose(Kind kind, QWidget* host, Done done)
{
    if (kind != Kind::PhotoLibrary || !host) {
        if (done)
            done(std::nullopt);
        return;
    }
    // Inside the picker's own view, as the phone's album fills the presented picker.
    auto* dialog = new QFileDialog(host, QStringLiteral("选择图片"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setGeometry(host->rect());
    auto finished = std::make_shared<Done>(std::move(done));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, finished](int result) {
        std::optional<QImage> picture;
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            QImageReader reader(dialog->selectedFiles().constFirst());
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            if (!image.isNull())
                picture = image;
        }
        dialog->deleteLater();
        if (*finished)
            (*finished)(picture);
    });
    dialog->show();
}

} // namespace platform
