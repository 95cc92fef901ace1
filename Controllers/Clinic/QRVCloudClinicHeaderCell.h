#pragma once

#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/AttributedLabel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// The clinic's row at the top of the clinic tab: picture, name and audit badge over its address,
// treatment items and introduction, each line led by a green caption. Its height follows its
// content.
class QRVCloudClinicHeaderCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVCloudClinicHeaderCell";
    static constexpr auto kAddressCaption = "诊所地址:";
    static constexpr auto kProjectCaption = "诊疗项目:";
    static constexpr auto kIntroCaption = "诊所介绍:";

    explicit QRVCloudClinicHeaderCell(QWidget* parent = nullptr);

    void setClinicModel(const ClinicModel& clinic);
    const ClinicModel& clinicModel() const { return m_clinic; }
    int fittedHeight() const { return m_fittedHeight; }

    QLabel* headerImage() const { return m_headerImage; }
    QLabel* clinicTitle() const { return m_clinicTitle; }
    QWidget* certifyView() const { return m_certifyView; }
    QLabel* certifyLabel() const { return m_certifyLabel; }
    platform::AttributedLabel* addressLabel() const { return m_addressLabel; }
    platform::AttributedLabel* projectLabel() const { return m_projectLabel; }
    platform::AttributedLabel* detailLabel() const { return m_detailLabel; }

    void layoutSubviews() override;

private:
    ClinicModel m_clinic;
    QLabel* m_headerImage;
    QLabel* m_arrow;
    QLabel* m_clinicTitle;
    QWidget* m_certifyView;
    QLabel* m_certifyLabel;
    QWidget* m_line;
    platform::AttributedLabel* m_addressLabel;
    platform::AttributedLabel* m_projectLabel;
    platform::AttributedLabel* m_detailLabel;
    int m_fittedHeight = 0;
};
