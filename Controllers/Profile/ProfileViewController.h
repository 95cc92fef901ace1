#pragma once

#include "Controllers/Base/BaseViewController.h"

// The profile tab. For now the screen of the tab, with its title.
class ProfileViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ProfileViewController(QWidget* parent = nullptr);
};
