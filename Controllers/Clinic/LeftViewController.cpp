#include "Controllers/Clinic/LeftViewController.h"

LeftViewController::LeftViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的诊所"));
}
