#include "Controllers/Services/ServiceViewController.h"

ServiceViewController::ServiceViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("服务管理"));
}
