#pragma once

#include <QtGlobal>

// The kind of a certification document (`type` of GetIdentityImageModel, and of the uploads). The
// two honour proofs double as the doctor's honour level (`sx_level`).
struct IdentityImageType final {
    enum : qint64 {
        PracticeLicencePage1 = 3,
        PracticeLicencePage2 = 6,
        ClinicManagerIdentity = 8,
        IdentityCardFront = 9,
        WorkCard = 11,
        StateCouncilExpertProof = 12,
        ExcellentExpertProof = 13,
    };
};
