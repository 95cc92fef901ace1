#pragma once

#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// A row of the address form: a title with a value, or the detailed-address field.
class LocationCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "locationCell";

    explicit LocationCell(QWidget* parent = nullptr);

    void fillDataWithAddress(const QString& address, const QString& title, int sectionIndex);

    QLabel* titleLab() const { return m_titleLab; }
    QLabel* cityLab() const { return m_cityLab; }
    QLineEdit* textF() const { return m_textF; }

    void layoutSubviews() override;

private:
    QPointer<QLabel> m_titleLab;
    QPointer<QLabel> m_cityLab;
    QPointer<QLineEdit> m_textF;
};
