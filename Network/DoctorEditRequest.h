#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Network/Endpoints.h"
#include "Network/RequestParams.h"

#include <optional>

// The whole-record save of a doctor's information: POST to endpoint::doctor::edit, answered with the saved doctor
// (DoctorInfoModel).
struct DoctorEditRequest final {

    // The eighteen pairs in the order every sender lists them; `projects` carries the subject's id.
    static RequestParams params(const DoctorInfoModel& doctor, const std::optional<QVariant>& token);
};
