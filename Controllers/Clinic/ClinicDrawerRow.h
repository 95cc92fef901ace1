#pragma once

#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// A clinic row of either drawer, as the drawer reads it back: the row a counter's notification names,
// and the row whose check mark moves with the choice.
class ClinicDrawerRow {
public:
    virtual ~ClinicDrawerRow() = default;

    virtual const ClinicModel& backClinicModel() const = 0;
    virtual const platform::IndexPath& tempIndexPath() const = 0;
    virtual QLabel* markImgView() const = 0;
};
