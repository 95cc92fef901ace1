#pragma once

#include "Controllers/Base/BaseViewController.h"

// The doctor's clinic drawer: the first screen of a doctor's drawer, showing its title.
class LeftViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit LeftViewController(QWidget* parent = nullptr);
};
