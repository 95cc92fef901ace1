#include "Controllers/Clinic/QRVCloudClinicVc.h"

QRVCloudClinicVc::QRVCloudClinicVc(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QStringLiteral("诊所管理"));
}
