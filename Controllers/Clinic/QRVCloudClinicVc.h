#pragma once

#include "Controllers/Base/BaseViewController.h"

// The manager's clinic tab: the root screen of a manager's third tab, showing its title.
class QRVCloudClinicVc : public BaseViewController {
    Q_OBJECT
public:
    explicit QRVCloudClinicVc(QWidget* parent = nullptr);
};
