#pragma once

#include "Models/Orders/OrderDetailModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPixmap>
#include <optional>

// The service's picture and description, as managers see them in an appointment.
class SevDetailCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "SevDetailCell";
    explicit SevDetailCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const OrderDetailModel& detail, const std::optional<QPixmap>& image);

    QLabel* imgView;
    QLabel* desLab;
    QWidget* lineView;
};
