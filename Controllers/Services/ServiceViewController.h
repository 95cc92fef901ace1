#pragma once

#include "Controllers/Base/BaseViewController.h"

// The doctor's services tab. For now the screen of the tab, with its title.
class ServiceViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ServiceViewController(QWidget* parent = nullptr);
};
