#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/PublishState.h"
#include "Session/AccountTool.h"

#include <memory>

// The registration of an uploaded certification picture as the doctor's document of a type, shared by
// the document and honour pages.
struct CertificationRequests final {
    static constexpr auto kTagVerfity = "verfity";
    static constexpr qint64 kPublishApproved = PublishState::Approved;

    static RequestParams applyParams(
        const std::shared_ptr<DoctorInfoModel>& doctor, const std::optional<QString>& imageHref, qint64 type)
    {
        return BaseViewController::valueKeys(AccountTool::token(), "access_token",
            doctor ? std::optional<qint64>(doctor->id) : std::nullopt, "doctor_id", imageHref, "img_href",
            QString::number(type), "type");
    }
};
