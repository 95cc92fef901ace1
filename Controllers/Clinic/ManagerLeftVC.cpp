#include "Controllers/Clinic/ManagerLeftVC.h"

ManagerLeftVC::ManagerLeftVC(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("我的云诊所"));
}
