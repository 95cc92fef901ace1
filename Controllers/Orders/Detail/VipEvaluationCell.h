#pragma once

#include "Models/Orders/OrderModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QStringList>

// The member's evaluation of an appointment: stars and text for the clinic, the doctor and the
// service.
class VipEvaluationCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "VipEvaluationCell";
    explicit VipEvaluationCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const OrderModel& order);
    // The star picture's name for a count of stars; none outside 0 to 5.
    static QString starImageName(int star);

    QLabel* ucEvaForClinLab;
    QLabel* ucEvaForDocLab;
    QLabel* ucEvaForSeverLab;
    QLabel* evaForClinLab;
    QLabel* evaForDocLab;
    QLabel* evaForSeverLab;
    QLabel* starForClinImg;
    QLabel* starForDocImg;
    QLabel* starForServerImg;
    QWidget* firstLine;
    QWidget* secondLine;
    QWidget* thirdLine;
    const QStringList imgArray;

private:
    void place(QLabel* label, int top, int width);
};
