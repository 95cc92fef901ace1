#pragma once

#include "Models/Clinic/ClinicModel.h"

#include <memory>

// The current clinic of each role, archived under "doctor" or "manager" followed by the signed-in id,
// so that every account keeps its own.
class KeyAchiveIDTool final {
public:
    static void storeClinicModel(const ClinicModel& clinic, bool isDoctor);
    static std::shared_ptr<ClinicModel> getClinicModelIsDoctor(bool isDoctor);
    static void removeClinicModelIsDoctor(bool isDoctor);

    // The defaults key, or nothing while no id of that role is stored (nothing is stored then).
    static std::optional<QString> keyIsDoctor(bool isDoctor);
};
