/*
 * Both overloads edit the record in place; the pointer form returns the pointer it was given, null
 * included.
 */
#include "Models/Base/QRVModelCleanNil.h"

#include "Models/Base/RecordMapper.h"

BaseInfoPtr QRVModelCleanNil::cleanModel(const BaseInfoPtr& record)
{
    if (record)
        cleanModel(*record);
    return record;
}

void QRVModelCleanNil::cleanModel(BaseInfo& record)
{
    RecordMapper::cleanTexts(&record, record.meta());
}
