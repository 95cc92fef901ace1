#include "Controllers/Profile/ProfileViewController.h"

ProfileViewController::ProfileViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的"));
}
