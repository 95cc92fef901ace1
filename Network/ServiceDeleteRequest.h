#pragma once

#include "Models/Base/BaseInfo.h"
#include "Network/Endpoints.h"
#include "Network/RequestParams.h"

#include <optional>

// Deletes a service: a doctor's (DocSevListModel) on endpoint::doctor::service::delete_, a clinic's own
// (ClinicServeModel) on endpoint::clinic::service::delete_. No answer record; status 200 means deleted.
struct ServiceDeleteRequest final {

    static RequestParams params(const std::optional<QVariant>& token, qint64 id);

    struct Delete {
        QString path;
        RequestParams params;
    };
    // None for a record that is not a service.
    static std::optional<Delete> build(const BaseInfo& service, const std::optional<QVariant>& token);
};
