#pragma once

#include "Controllers/Base/BaseViewController.h"

// The manager's clinic tab. For now the screen of the tab, with its title.
class QRVCloudClinicVc : public BaseViewController {
    Q_OBJECT
public:
    explicit QRVCloudClinicVc(QWidget* parent = nullptr);
};
