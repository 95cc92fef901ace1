#pragma once

#include "Controllers/Base/BaseViewController.h"

// The chat tab: the root screen of the first tab, showing its title.
class ChatListViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ChatListViewController(QWidget* parent = nullptr);
};
