#pragma once

#include "Controllers/Base/BaseViewController.h"

// The orders tab: the root screen of the second tab, showing its title.
class OrderViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit OrderViewController(QWidget* parent = nullptr);
};
