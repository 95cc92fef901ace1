#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/Time.h"

#include <QStringList>

class QLabel;

namespace platform {
class CameraPreview;
class QrScanner;
} // namespace platform

// The QR scanner: the camera's picture behind a viewfinder with a moving scan line. A code holding
// an address of the API host opens that page; a web-console log-in link of the second host opens the
// confirmation; anything else is refused and the scan starts again half a second later.
class ErWeiMaVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kLineStepMs = 20;
    static constexpr int kLineStep = 3;
    static constexpr int kLineTop = 128;
    static constexpr int kLineBottom = 324;
    // Codes count only in this square, centred across the screen.
    static constexpr int kSquareSide = 190;
    static constexpr int kSquareTop = 140;
    static constexpr qint64 kRescanDelayMs = 500;
    static constexpr auto kTitle = "二维码";
    static constexpr auto kWrongFormatText = "格式不正确，请重新扫描";

    explicit ErWeiMaVC(QWidget* parent = nullptr);
    ~ErWeiMaVC() override;

    QLabel* lineImageView() const { return m_line; }
    bool isUp() const { return m_isUp; }
    // The capture session: none when the device has no camera.
    platform::QrScanner* session() const { return m_session; }
    platform::CameraPreview* preview() const { return m_preview; }
    // The square where codes count, in the screen's coordinates.
    static QRectF rectOfInterest();

    // The codes of one frame; the first is read.
    void didOutputMetadataObjects(const QStringList& texts);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupCamera();
    void noCamera();
    void moveLine();

    QLabel* m_line = nullptr;
    bool m_isUp = true;
    platform::Scheduler::TimerId m_lineTimer = 0;
    platform::QrScanner* m_session = nullptr;
    platform::CameraPreview* m_preview = nullptr;
    bool m_noCameraShown = false;
};
