#pragma once

#include "Controllers/Base/BaseViewController.h"

// The confirmation of a web-console log-in read from a QR code: "登录" logs that web console in with
// this session's token, "取消登录" goes back to the root of the stack.
class QrCodeLoginVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kLeaveDelayMs = 1500;

    explicit QrCodeLoginVC(QWidget* parent = nullptr);

    QString qr_code() const { return m_qr_code; }
    void setQr_code(const QString& code) { m_qr_code = code; }

    void LoginBtnClick();
    void CancelBtnClick();

protected:
    void viewDidLoad() override;

private:
    QString m_qr_code;
};
