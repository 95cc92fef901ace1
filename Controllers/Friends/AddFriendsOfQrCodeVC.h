#pragma once

#include "Platform/Time.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace platform {
class CameraPreview;
class QrScanner;
} // namespace platform

// The white card of the friend QR overlay: a touch on it goes nowhere, neither closing the overlay
// nor reaching what lies behind.
class QRVQCodeView final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The friend QR overlay over the whole window: a camera square that scans another user's friend code,
// the user's own code below it, and "让对方扫以上二维码". A friend link of the API host ("<base>/f/…") is
// resolved by the service; the overlay then closes and hands the answer to pushVcBlock. A tap on the
// dimmed backdrop closes it, stopping the camera and the scan line.
class AddFriendsOfQrCodeVC final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kLineStepMs = 20;
    static constexpr int kLineStep = 3;
    static constexpr qint64 kRescanDelayMs = 500;
    static constexpr auto kWrongCodeText = "非添加好友的二维码，请重新扫描";
    static constexpr auto kFailedText = "服务器异常，添加失败";
    static constexpr auto kHintText = "让对方扫以上二维码";

    explicit AddFriendsOfQrCodeVC(QWidget* parent = nullptr);
    ~AddFriendsOfQrCodeVC() override;

    std::function<void(const QJsonObject& answer)> pushVcBlock;

    // Builds the overlay over the whole window and starts the scan line and the camera.
    void showInWindow(QWidget* window);
    void removeViewTap();
    // The codes of one frame; the first is read.
    void didOutputMetadataObjects(const QStringList& texts);

    // The address of the user's own code picture, and the prefix of the friend links taken.
    static QString ownCodeAddress(qint64 ownId);
    static QString friendLinkPrefix();

    QWidget* fristView() const { return m_fristView; }
    QRVQCodeView* card() const { return m_card; }
    platform::CameraPreview* QrCodeView() const { return m_qrCodeView; }
    QLabel* ownCodeView() const { return m_ownCode; }
    QLabel* lineImageView() const { return m_lineImageView; }
    bool isUp() const { return m_isUp; }
    platform::QrScanner* session() const { return m_session; }
    bool isOpen() const { return m_open; }

private:
    void viewDidLoad();
    void initFristView();
    void moveLine();
    void beginScan();
    void restartLater(qint64 delayMs);
    void answered(int status, const std::optional<QString>& msg, const std::optional<QJsonObject>& answer);

    QWidget* m_fristView = nullptr;
    QRVQCodeView* m_card = nullptr;
    platform::CameraPreview* m_qrCodeView = nullptr;
    QLabel* m_ownCode = nullptr;
    QLabel* m_lineImageView = nullptr;
    bool m_isUp = true;
    bool m_open = false;
    qint64 m_ownId = 0;
    platform::QrScanner* m_session = nullptr;
    platform::Scheduler::TimerId m_lineTimer = 0;
    platform::Scheduler::TimerId m_rescanTimer = 0;
};
