#pragma once

#include "Models/Base/BaseInfo.h"

// Missing texts and texts that read "null" become empty texts, in the record's own fields only.
class QRVModelCleanNil final {
public:
    static BaseInfoPtr cleanModel(const BaseInfoPtr& record);
    static void cleanModel(BaseInfo& record);
};
