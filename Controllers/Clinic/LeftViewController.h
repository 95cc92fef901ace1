#pragma once

#include "Controllers/Base/BaseViewController.h"

// The doctor's clinic drawer. For now the drawer's screen, with its title.
class LeftViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit LeftViewController(QWidget* parent = nullptr);
};
