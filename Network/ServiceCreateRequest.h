#pragma once

#include "Network/RequestParams.h"

#include <optional>

// Opens a catalogue service for a doctor in a clinic, or creates a new custom service (`service_id`
// "0"); answered with the doctor's new service (DocSevListModel).
struct ServiceCreateRequest final {

    static RequestParams params(const std::optional<QVariant>& token, const QString& doctorId, const QString& clinicId,
        const QString& serviceId);
};
