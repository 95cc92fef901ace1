#pragma once

#include <QtGlobal>

// The kinds of certification document (`type` of GetIdentityImageModel).
struct IdentityImageType final {
    enum : qint64 {
        LicencePageOne = 3,
        LicencePageTwo = 6,
        IdentityCardFront = 9,
        WorkCard = 11,
        StateCouncilExpert = 12,
        ExcellentExpert = 13,
    };
};
