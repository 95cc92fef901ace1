#pragma once

#include "Controllers/Base/BaseViewController.h"

// The orders tab: the consultation orders of the current clinic. For now the screen of the tab, with its title.
class OrderViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit OrderViewController(QWidget* parent = nullptr);
};
