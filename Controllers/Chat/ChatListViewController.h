#pragma once

#include "Controllers/Base/BaseViewController.h"

// The chat tab: the conversations with their unread counts. For now the screen of the tab, with its title.
class ChatListViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ChatListViewController(QWidget* parent = nullptr);
};
