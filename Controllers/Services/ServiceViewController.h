#pragma once

#include "Controllers/Base/BaseViewController.h"

// The doctor's services tab: the root screen of a doctor's third tab, showing its title.
class ServiceViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ServiceViewController(QWidget* parent = nullptr);
};
