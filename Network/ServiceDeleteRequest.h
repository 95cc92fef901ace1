#pragma once

#include "Models/BaseInfo.h"
#include "Network/RequestParams.h"

#include <optional>

// Deletes a service: a doctor's (DocSevListModel) on kPath, a clinic's own (ClinicServeModel) on
// kClinicPath. No answer record; status 200 means deleted.
struct ServiceDeleteRequest final {
    static constexpr auto kPath = "/api/doctor/service/delete";
    static constexpr auto kClinicPath = "/api/clinic/service/delete";

    static RequestParams params(const std::optional<QVariant>& token, qint64 id);

    struct Delete {
        QString path;
        RequestParams params;
    };
    // None for a record that is not a service.
    static std::optional<Delete> build(const BaseInfo& service, const std::optional<QVariant>& token);
};
