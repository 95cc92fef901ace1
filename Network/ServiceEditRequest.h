#pragma once

#include "Models/DocSevListModel.h"
#include "Network/RequestParams.h"

#include <optional>

// The whole-record save of a doctor's service: POST to kPath, answered with the saved service
// (DocSevListModel). The senders differ in which fields they list.
struct ServiceEditRequest final {
    static constexpr auto kPath = "/api/doctor/service/edit";

    enum class Sender {
        MapPicker, // no `country`
        AddressForm, // every field, `country` included
        PinEditor, // no `country`, no `unit`, `service_avatar` or `service_name`
    };

    static RequestParams params(Sender sender, const DocSevListModel& service, const std::optional<QVariant>& token);
};
