#pragma once

#include "Models/Consultation/MedicineMod.h"

#include <QList>
#include <memory>

// The medicines a doctor chose for a patient: at most one entry per id, each with a count of at least
// one. One list is shared by the picker's column, its sheet and the advice summary, which all change
// it in place.
using MedicineList = QList<std::shared_ptr<MedicineMod>>;
using MedicineCart = std::shared_ptr<MedicineList>;
