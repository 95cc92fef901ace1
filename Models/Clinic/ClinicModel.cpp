/*
 * Finds the current clinic in one pass, remembering the best row so far and its time in
 * milliseconds.
 */
#include "Models/Clinic/ClinicModel.h"

#include "Platform/DateFormat.h"

#include <QDateTime>
#include <limits>

std::shared_ptr<ClinicModel> ClinicModel::lastUsed(const RecordList& clinics)
{
    std::shared_ptr<ClinicModel> newest;
    qint64 newestTime = std::numeric_limits<qint64>::min();
    const platform::DateFormat serverTime(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const BaseInfoPtr& record : clinics) {
        auto clinic = record_cast<ClinicModel>(record);
        if (!clinic)
            continue;
        const QDateTime t = serverTime.parse(clinic->last_login);
        const qint64 time = t.isValid() ? t.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        // The `!newest` test admits a first clinic with an unreadable time, as the minimum is not
        // greater than itself.
        if (!newest || time > newestTime) {
            newest = std::move(clinic);
            newestTime = time;
        }
    }
    return newest;
}
