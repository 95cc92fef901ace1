#pragma once

#include "Models/Account/DoctorInfoModel.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <optional>

namespace platform {
class TopAlignedLabel;
} // namespace platform

// The desk card at a fixed size, for the preview. Each input takes its first value only; the first
// good-at text builds the card from the doctor, so the doctor is set first. Fields are shown as they
// are, empty ones included.
class DocGiftInfoView final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kGoodAtCaption = "擅长领域：";
    static constexpr int kGoodAtLines = 5;

    explicit DocGiftInfoView(const QRect& frame, QWidget* parent = nullptr);

    void setDoctorInfoModel(const DoctorInfoModel& model);
    const std::optional<DoctorInfoModel>& doctorInfoModel() const { return m_doctorInfoModel; }
    void setGoodAtStr(const QString& text);
    const std::optional<QString>& goodAtStr() const { return m_goodAtStr; }

    QLabel* backGroundImgView = nullptr;
    QLabel* headImgView = nullptr;
    QLabel* docNameLab = nullptr;
    QLabel* positionLab = nullptr;
    QLabel* hospitalLab = nullptr;
    QLabel* departmentLab = nullptr;
    QLabel* ewmImgView = nullptr;
    QLabel* goodAtCaptionLab = nullptr;
    platform::TopAlignedLabel* goodAtLab = nullptr;

private:
    void build();

    std::optional<DoctorInfoModel> m_doctorInfoModel;
    std::optional<QString> m_goodAtStr;
};
