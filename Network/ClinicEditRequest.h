#pragma once

#include "Models/Clinic/ClinicModel.h"
#include "Network/Endpoints.h"
#include "Network/RequestParams.h"

#include <optional>

// The whole-record save of a clinic: POST to endpoint::clinic::edit, answered with the saved clinic (ClinicModel).
// Every clinic editor re-sends the whole record; the senders differ in the order of the pairs, in
// whether they name the clinic first, send `country` and `clinic_id` last, and in what they send
// as `publish`.
struct ClinicEditRequest final {

    enum class Sender {
        RecordPage, // the clinic page's avatar save and its submission
        PhoneEditor,
        Introduction, // `clinic_id` right after the token, and only there
        MapPicker, // `clinic_id` right after the token, no `country`
        Audit, // `clinic_id` right after the token; `publish` is the state applied for
    };

    static RequestParams params(Sender sender, const ClinicModel& clinic, const std::optional<QVariant>& token);

    // The state an audit submission applies for: changing an approved record (18), the changed
    // record's review (20), else the record's review (5).
    static QString auditPublish(qint64 publish);

    // The record page's list (every field, `clinic_id` last), as the address form and the pin editor
    // send it: without `clinic_id` the service could not tell which of a manager's clinics changes.
    static RequestParams recordParams(const ClinicModel& clinic, const std::optional<QVariant>& token);
};
