#pragma once

#include "Models/Clinic/ClinicServeModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// The row of one of the clinic's own services: picture, name, price with its unit, and the audit
// badge.
class QRVClinicServeCheckCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVClinicServeCheckCell";

    explicit QRVClinicServeCheckCell(QWidget* parent = nullptr);

    void setClinicServeModel(const ClinicServeModel& service);
    const ClinicServeModel& clinicServeModel() const { return m_service; }
    int fittedHeight() const { return m_fittedHeight; }
    // "80元/次", or "80元" without a unit.
    static QString priceText(const ClinicServeModel& service);

    QLabel* headerImage() const { return m_headerImage; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* priceLabel() const { return m_priceLabel; }
    QWidget* checkView() const { return m_checkView; }
    QLabel* checkLabel() const { return m_checkLabel; }

    void layoutSubviews() override;

private:
    ClinicServeModel m_service;
    QLabel* m_headerImage;
    QLabel* m_titleLabel;
    QLabel* m_priceLabel;
    QWidget* m_checkView;
    QLabel* m_checkLabel;
    QWidget* m_line;
    int m_fittedHeight = 0;
};
