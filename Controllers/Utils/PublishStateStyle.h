#pragma once

#include "Models/PublishState.h"

#include <QColor>
#include <optional>

// How the list rows of doctors, clinics and services paint an audit state.
struct PublishStateStyle final {
    // The colour of the label's text and border in list rows; none for a code outside the table.
    // The approved green is not quite the brand green.
    static std::optional<QColor> listColor(qint64 code)
    {
        switch (code) {
        case PublishState::NotSubmitted:
        case PublishState::Rejected:
            return QColor(211, 37, 46);
        case PublishState::UnderReview:
        case PublishState::ChangeAllowed:
        case PublishState::ChangeUnderReview:
            return QColor(221, 98, 45);
        case PublishState::Approved:
            return QColor(34, 172, 56);
        default:
            return std::nullopt;
        }
    }
};
