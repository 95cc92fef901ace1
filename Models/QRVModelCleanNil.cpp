#include "Models/QRVModelCleanNil.h"

#include <QMetaProperty>

BaseInfoPtr QRVModelCleanNil::cleanModel(const BaseInfoPtr& record)
{
    if (record)
        cleanModel(*record);
    return record;
}

void QRVModelCleanNil::cleanModel(BaseInfo& record)
{
    const QMetaObject* meta = record.meta();
    // Only the record's own fields: inherited ones and nested records are left as they are.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        if (prop.metaType().id() != QMetaType::QString)
            continue;
        const QString value = prop.readOnGadget(&record).toString();
        if (value.isNull() || value == QLatin1String("null"))
            prop.writeOnGadget(&record, QString(QLatin1String("")));
    }
}
