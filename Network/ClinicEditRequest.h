#pragma once

#include "Models/ClinicModel.h"
#include "Network/RequestParams.h"

#include <optional>

// The whole-record save of a clinic: POST to kPath, answered with the saved clinic (ClinicModel).
// Each sender lists its own pairs; these are the lists of the address editors.
struct ClinicEditRequest final {
    static constexpr auto kPath = "/api/clinic/edit";

    // The map picker's list: `clinic_id` right after the token, no `country`.
    static RequestParams mapPickerParams(const ClinicModel& clinic, const std::optional<QVariant>& token);
    // The record page's list (every field, `clinic_id` last), as the address form and the pin editor
    // send it: without `clinic_id` the service could not tell which of a manager's clinics changes.
    static RequestParams recordParams(const ClinicModel& clinic, const std::optional<QVariant>& token);
    // The audit's list: every field, `clinic_id` right after the token.
    static RequestParams auditParams(const ClinicModel& clinic, const std::optional<QVariant>& token);
};
