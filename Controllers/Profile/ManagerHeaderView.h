#pragma once

#include "Models/Account/ManagerinfoModel.h"

#include <QLabel>
#include <QWidget>

// The manager's card at the top of the profile tab: avatar, name and mobile number.
class ManagerHeaderView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 115;

    explicit ManagerHeaderView(QWidget* parent = nullptr);

    void setMangerInfoModle(const ManagerinfoModel& model);

    QLabel* docImgView;
    QLabel* mangerNameLab;
    QLabel* mangerPhoneLab;
    QWidget* lineView;
    QWidget* topLine;
};
