#include "Controllers/Login/KDWMangerLoginVC.h"

KDWMangerLoginVC::KDWMangerLoginVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void KDWMangerLoginVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("云诊所登录"));
}
