/*
 * Obtains a picture or a recorded movie from the user, through a file dialog or the camera, and
 * hands it to a callback as an optional. The dialog and the camera panel are children of the host
 * and fill its rect as it is when they open. For the camera, an `end` lambda ties the pieces
 * together: it stops the source, discards the panel and answers through a shared slot that the
 * first answer empties. Answers arrive later, from signals, except when the host or camera is
 * missing: then the callback runs before the method returns.
 */
#include "Platform/ui/ImageSource.h"

#include "Platform/Services.h"
#include "Platform/kits/Camera.h"
#include "Platform/ui/CameraPreview.h"
#include "Platform/ui/Palette.h"

#include <QCameraDevice>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

namespace platform {

namespace {

// The camera's full-window panel: the live preview over a bar with the action button in the middle
// and "取消" on the left.
struct CameraPanel {
    QWidget* panel;
    CameraPreview* preview;
    QPushButton* action;
    QPushButton* cancel;
};

// Everything is placed by hand from the host's size at this moment, so a later resize moves
// nothing. On a 375 × 667 host the preview is 375 × 587 and the action button starts at x = 375 /
// 2 - 40 = 147, y = 597. The panel owns its three children, so deleting it is enough.
CameraPanel cameraPanel(QWidget* host, const QString& actionTitle)
{
    auto* panel = new QWidget(host);
    panel->setGeometry(host->rect());
    panel->setAutoFillBackground(true);
    panel->setPalette(QPalette(platform::palette::kBlack));
    auto* preview = new CameraPreview(panel);
    preview->setGeometry(0, 0, panel->width(), panel->height() - 80);
    auto* action = new QPushButton(actionTitle, panel);
    action->setGeometry(panel->width() / 2 - 40, panel->height() - 70, 80, 60);
    auto* cancel = new QPushButton(QStringLiteral("取消"), panel);
    cancel->setGeometry(10, panel->height() - 60, 70, 40);
    return { panel, preview, action, cancel };
}

} // namespace

std::shared_ptr<ImageSource> ImageSource::createDefault()
{
    return std::make_shared<LocalImageSource>();
}

bool LocalImageSource::isSourceTypeAvailable(Kind kind) const
{
    // The album needs no check. The camera counts when a video input is listed at the time of the
    // call, so the answer can change as devices come and go.
    return kind == Kind::PhotoLibrary || !QMediaDevices::videoInputs().isEmpty();
}

void LocalImageSource::choose(Kind kind, QWidget* host, Done done)
{
    // With no host there is nowhere to show anything, but the caller still gets its answer.
    if (!host) {
        if (done)
            done(std::nullopt);
        return;
    }
    if (kind == Kind::Camera)
        takeStill(host, std::move(done));
    else
        chooseFromAlbum(host, std::move(done));
}

void LocalImageSource::takeStill(QWidget* host, Done done)
{
    std::shared_ptr<CameraFrameSource> source = Services::get<Camera>().defaultVideoInput();
    if (!source) {
        if (done)
            done(std::nullopt);
        return;
    }
    const auto [panel, preview, shutter, cancel] = cameraPanel(host, QStringLiteral("拍照"));
    // One answer: the shutter, the cancel or the camera's failure, whichever comes first.
    auto finish = std::make_shared<Done>(std::move(done));
    // The connections below hold copies of this lambda, and with them the source. Their context
    // object is the panel, so once it is destroyed, also along with its host, they are dropped and
    // release the source.
    const auto end = [panel, source, finish](const std::optional<QImage>& still) {
        source->stop();
        // Not a direct delete: this can run inside the click of a button that the panel owns.
        panel->deleteLater();
        // The slot is emptied before the call, so a second signal, even one raised from within the
        // callback, finds nothing to answer.
        if (const Done answer = std::exchange(*finish, nullptr))
            answer(still);
    };
    QObject::connect(source.get(), &CameraFrameSource::frameCaptured, preview, &CameraPreview::setFrame);
    QObject::connect(source.get(), &CameraFrameSource::failed, panel, [end] { end(std::nullopt); });
    QObject::connect(shutter, &QPushButton::clicked, panel, [end, preview] {
        // Until the first frame has arrived there is no still to take, so the press is ignored and
        // the panel stays open.
        if (!preview->frame().isNull())
            end(preview->frame());
    });
    QObject::connect(cancel, &QPushButton::clicked, panel, [end] { end(std::nullopt); });
    panel->show();
    source->start();
}

void LocalImageSource::recordMovie(QWidget* host, MovieDone done)
{
    // A missing host and a missing camera both end up as a null source, so one check answers for
    // both.
    std::shared_ptr<CameraFrameSource> source = host ? Services::get<Camera>().defaultVideoInput() : nullptr;
    if (!source) {
        if (done)
            done(std::nullopt);
        return;
    }
    // Held weakly so that stopMovieCapture() can reach the source without keeping the camera alive
    // after the panel has gone.
    m_recording = source;
    const auto [panel, preview, record, cancel] = cameraPanel(host, QStringLiteral("录像"));
    // One answer: the finished movie, the cancel or the camera's failure, whichever comes first.
    auto finish = std::make_shared<MovieDone>(std::move(done));
    const auto end = [panel, source, finish](const std::optional<QString>& movie) {
        source->stop();
        panel->deleteLater();
        if (const MovieDone answer = std::exchange(*finish, nullptr))
            answer(movie);
    };
    QObject::connect(source.get(), &CameraFrameSource::frameCaptured, preview, &CameraPreview::setFrame);
    QObject::connect(source.get(), &CameraFrameSource::failed, panel, [end] { end(std::nullopt); });
    // This signal is what closes the panel after a recording; pressing stop only asks for it.
    QObject::connect(
        source.get(), &CameraFrameSource::recordingFinished, panel, [end](const QString& file) { end(file); });
    QObject::connect(record, &QPushButton::clicked, panel, [source, record] {
        // The caption is the state: "录像" means idle, anything else means recording. It must stay
        // equal to the title given to cameraPanel() above, or the first press would take the stop
        // branch.
        if (record->text() == QStringLiteral("录像")) {
            const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
            QDir().mkpath(dir);
            record->setText(QStringLiteral("停止"));
            // The millisecond time in the name keeps recordings started at different moments from
            // sharing a file.
            source->startRecording(
                QDir(dir).filePath(QStringLiteral("capture-%1.mov").arg(QDateTime::currentMSecsSinceEpoch())));
        } else {
            // Disabled so that a second press cannot ask for another stop while the file is being
            // completed.
            record->setEnabled(false);
            source->stopRecording();
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, panel, [end] { end(std::nullopt); });
    panel->show();
    source->start();
}

void LocalImageSource::stopMovieCapture()
{
    // The lock fails when nothing was recorded yet or the source is gone, and the call then does
    // nothing. Otherwise the movie reaches the caller through recordingFinished, as after a press
    // of the button.
    if (const std::shared_ptr<CameraFrameSource> source = m_recording.lock())
        source->stopRecording();
}

void LocalImageSource::chooseFromAlbum(QWidget* host, Done done)
{
    // Inside the picker's own view, as the phone's album fills the presented picker.
    auto* dialog = new QFileDialog(host, QStringLiteral("选择图片"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    // Makes the dialog a plain child instead of a window, so the geometry below is relative to the
    // host. This needs Qt's own dialog, since a native one cannot be embedded in a widget.
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setGeometry(host->rect());
    auto finished = std::make_shared<Done>(std::move(done));
    // Emitted for accepting and rejecting alike, so a cancel is answered too. A file that cannot
    // be read as an image gives the same empty answer.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, finished](int result) {
        std::optional<QImage> picture;
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            QImageReader reader(dialog->selectedFiles().constFirst());
            // Applies the orientation stored in the file, which the reader leaves out by default;
            // phone photos could otherwise appear turned.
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
