#pragma once

#include "Controllers/Base/BaseViewController.h"

// The manager's clinic drawer: the first screen of a manager's drawer, showing its title.
class ManagerLeftVC : public BaseViewController {
    Q_OBJECT
public:
    explicit ManagerLeftVC(QWidget* parent = nullptr);
};
