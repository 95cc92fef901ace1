#pragma once

#include "Models/Orders/PatientModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <optional>

// The visitor's personal data, one captioned line each; a line without a value takes no room.
class AppointmentCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "AppointmentCell";
    static constexpr int kLineHeight = 17;
    explicit AppointmentCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const std::optional<PatientModel>& patient);
    static QString fillWithaString(const QString& caption, const QString& value);

    QLabel* nameLab;
    QLabel* sexLab;
    QLabel* heightLab;
    QLabel* weightLab;
    QLabel* BloodTypeLab;
    QLabel* birthdayLab;
    QLabel* phoneLab;
    QWidget* lineView;
};
