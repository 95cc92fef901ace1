#pragma once

#include "Platform/ui/ImageSource.h"
#include "Platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <optional>

namespace platform {

class ImagePickerController;

// Told of the picker's end; the delegate dismisses the picker.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // `editedImage` is the largest centred square of the picture when editing is on, else the picture.
    virtual void didFinishPickingImage(ImagePickerController* picker, const QImage& editedImage) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController* picker) = 0;
    // A movie recorded in movie mode, as the camera left it; pickers that take no movies cancel.
    virtual void didFinishPickingMovie(ImagePickerController* picker, const QString& /*recordedFile*/)
    {
        imagePickerControllerDidCancel(picker);
    }
};

// The system image picker, presented modally: it takes one picture from the album or the camera
// through the installed ImageSource.
class ImagePickerController final : public ViewController {
    Q_OBJECT
public:
    using SourceType = ImageSource::Kind;

    explicit ImagePickerController(QWidget* parent = nullptr);

    static bool isSourceTypeAvailable(SourceType type);
    // The largest centred square of the picture.
    static QImage squareCrop(const QImage& picture);
    // Writes the recorded movie as "<name>.mp4" next to it and answers that file; none when the
    // recording is no MPEG-4 movie or cannot be written. The recording itself stays.
    static std::optional<QString> exportMovieAsMpeg4(const QString& recordedFile);

    void setSourceType(SourceType type) { m_sourceType = type; }
    SourceType sourceType() const { return m_sourceType; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setDelegate(ImagePickerControllerDelegate* delegate) { m_delegate = delegate; }
    // With the camera: records a movie instead of taking a still.
    void setCapturesMovies(bool movies) { m_capturesMovies = movies; }
    bool capturesMovies() const { return m_capturesMovies; }
    // Ends a movie being recorded, which is then handed on as if the user had stopped it.
    void stopVideoCapture();

protected:
    void viewDidAppear(bool animated) override;

private:
    SourceType m_sourceType = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    bool m_capturesMovies = false;
    bool m_asked = false;
    ImagePickerControllerDelegate* m_delegate = nullptr;
};

} // namespace platform
