#pragma once

#include "App/BaseViewController.h"

// Placeholder until the log-in screens are built: the screen exists with its title so that the
// log-in roots can be installed.
class KDWMangerLoginVC final : public BaseViewController {
    Q_OBJECT
public:
    explicit KDWMangerLoginVC(QWidget* parent = nullptr);
    void viewDidLoad() override;
};
