#pragma once

#include "Controllers/Base/BaseViewController.h"

// The manager's clinic drawer. For now the drawer's screen, with its title.
class ManagerLeftVC : public BaseViewController {
    Q_OBJECT
public:
    explicit ManagerLeftVC(QWidget* parent = nullptr);
};
