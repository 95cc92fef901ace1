/*
 * Leads from a source sheet to an image picker and hands the edited picture to the caller's
 * callback. The callback travels through the sheet's closure and is stored once the picker opens,
 * to be used or dropped when the picker reports back.
 */
#include "Controllers/Utils/Dialogs/CertificationPhotoChooser.h"

#include "Platform/ui/ActionSheet.h"

CertificationPhotoChooser::CertificationPhotoChooser(platform::ViewController* screen)
    : QObject(screen)
    , m_screen(screen)
{
}

void CertificationPhotoChooser::choose(Picked picked, const std::function<void()>& opened)
{
    if (!m_screen)
        return;
    QStringList choices;
    if (platform::ImagePickerController::isSourceTypeAvailable(platform::ImagePickerController::SourceType::Camera))
        choices << QStringLiteral("拍照");
    choices << QStringLiteral("从相册选择");
    // The sheet's callback can outlive this object, so it checks a guarded pointer first.
    QPointer<CertificationPhotoChooser> self(this);
    auto* sheet = new platform::ActionSheet(QStringLiteral("取消"), choices, [self, choices, picked](int index) {
        if (!self || index < 0 || index >= choices.size())
            return;
        // Chosen by text, not index: "从相册选择" is at 1 with a camera and at 0 without.
        self->openPicker(choices.at(index) == QStringLiteral("拍照")
                ? platform::ImagePickerController::SourceType::Camera
                : platform::ImagePickerController::SourceType::PhotoLibrary,
            picked);
    });
    if (opened)
        opened();
    sheet->showInView(m_screen);
}

void CertificationPhotoChooser::openPicker(platform::ImagePickerController::SourceType type, Picked picked)
{
    if (!m_screen)
        return;
    m_picked = std::move(picked);
    auto* picker = new platform::ImagePickerController;
    picker->setSourceType(type);
    picker->setAllowsEditing(true);
    picker->setDelegate(this);
    m_screen->presentViewController(picker, true);
}

void CertificationPhotoChooser::didFinishPickingImage(
    platform::ImagePickerController* picker, const QImage& editedImage)
{
    picker->dismissViewController(true);
    // Cleared before the call, so a callback that starts another choice does not lose its new one.
    const Picked picked = std::exchange(m_picked, nullptr);
    if (picked)
        picked(editedImage);
}

void CertificationPhotoChooser::imagePickerControllerDidCancel(platform::ImagePickerController* picker)
{
    picker->dismissViewController(true);
    m_picked = nullptr;
}
