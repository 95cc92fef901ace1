#include "Controllers/Chat/ChatListViewController.h"

ChatListViewController::ChatListViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("消息"));
}
