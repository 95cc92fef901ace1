#pragma once

#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Network/Endpoints.h"
#include "Network/RequestParams.h"

#include <optional>

// The whole-record save of a service: a doctor's service (DocSevListModel) to endpoint::doctor::service::edit, answered
// with the saved service; a clinic's own service (ClinicServeModel) to endpoint::clinic::service::edit, answered with a
// ClinicServeModel. Every field goes on every save, a missing text as an empty one; the senders
// differ only in whether they send `country` (and the pin editor in its shorter list).
struct ServiceEditRequest final {

    enum class Sender {
        MapPicker,
        AddressForm,
        PinEditor, // no `unit`, `service_avatar` or `service_name` either
        PriceAndName,
        PriceAndUnit,
        ServiceTime,
        Description,
        CustomPicture,
        OnlineSwitch,
        Audit,
    };
    enum class Country { WhenNonEmpty, Always, Never };
    static Country countryRule(Sender sender);

    static RequestParams params(Sender sender, const DocSevListModel& service, const std::optional<QVariant>& token);
    static RequestParams params(Sender sender, const ClinicServeModel& service, const std::optional<QVariant>& token);

    // The save of either kind of service record, on its own path; none for another record. A
    // clinic's service never goes to the doctors' path, where its id would name a doctor's service.
    struct Save {
        QString path;
        const RecordClass* answerClass = nullptr;
        RequestParams params;
    };
    static std::optional<Save> build(Sender sender, const BaseInfo& service, const std::optional<QVariant>& token);
};
