#pragma once

#include "Controllers/Base/BaseViewController.h"

// The profile tab: the root screen of the fourth tab, showing its title.
class ProfileViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ProfileViewController(QWidget* parent = nullptr);
};
