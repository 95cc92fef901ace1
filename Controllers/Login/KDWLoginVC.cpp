#include "Controllers/Login/KDWLoginVC.h"

KDWLoginVC::KDWLoginVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void KDWLoginVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("登录"));
}
