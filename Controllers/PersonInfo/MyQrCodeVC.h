#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace platform {
class Button;
}

// "医生二维码": the doctor's card with the QR code the server draws for an approved doctor, by
// which patients follow the doctor.
class MyQrCodeVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kTitle = "医生二维码";
    static constexpr auto kApprovedCaption = "用微信扫描二维码，关注%1医生";
    static constexpr auto kRefusedCaption = "未审核通过，无法查看你的二维码";
    static constexpr auto kHelpTitle = "了解二维码详细功能";
    static constexpr int kAvatarSide = 80;
    static constexpr int kQrSide = 130;

    explicit MyQrCodeVC(QWidget* parent = nullptr);

    void setDocInfoModel(const DoctorInfoModel& record) { m_docInfoModel = record; }
    // Whether the server shows the doctor's code: approved, or approved and asking to change.
    bool showsCode() const;
    QString qrUrl() const;

    QScrollArea* scrollView() const { return m_scroll; }
    QLabel* avatarView() const { return m_avatar; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* hospitalLabel() const { return m_hospital; }
    QLabel* subjectLabel() const { return m_subject; }
    QLabel* qrView() const { return m_qr; }
    QLabel* caption() const { return m_caption; }
    platform::Button* helpButton() const { return m_help; }
    void BtnClick();

protected:
    void viewDidLoad() override;

private:
    DoctorInfoModel m_docInfoModel;
    QPointer<QScrollArea> m_scroll;
    QPointer<QLabel> m_avatar;
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_hospital;
    QPointer<QLabel> m_subject;
    QPointer<QLabel> m_qr;
    QPointer<QLabel> m_caption;
    QPointer<platform::Button> m_help;
};

// "二维码详细功能": what the doctor's QR code does, in three points.
class QrCodeToHelpVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kTitle = "二维码详细功能";

    explicit QrCodeToHelpVC(QWidget* parent = nullptr);

protected:
    void viewDidLoad() override;
};
