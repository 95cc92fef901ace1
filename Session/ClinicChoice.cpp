/*
 * Makes a picked clinic current: stores it, announces it, and on the listening side recovers it
 * from the notification. Both ends pass the record as a BaseInfoPtr inside a QVariant, so a change
 * of the wrapped type has to be made in both functions.
 */
#include "Session/ClinicChoice.h"

#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Session/KeyAchiveIDTool.h"

void ClinicChoice::choose(const ClinicModel& clinic, bool isDoctor, int via)
{
    platform::UserDefaults& defaults = platform::Services::defaults();
    if (!isDoctor) {
        defaults.setObject(SessionKeys::clinic_ID, QString::number(clinic.id));
        defaults.synchronize();
    }
    const BaseInfoPtr record = std::make_shared<ClinicModel>(clinic);
    const QString name = QString::fromLatin1(k_Notyfication_Back_To_OrderList);
    // Only 100 and 102 travel as user information; 101 and 0 send the plain record.
    if (via == BackToOrderList::kMessages || via == BackToOrderList::kToServe)
        platform::Services::notifications().post(name, QVariant(),
            QVariantMap { { QString::fromLatin1(BackToOrderList::model), QVariant::fromValue(record) },
                { QString::fromLatin1(BackToOrderList::identify), via } });
    else
        platform::Services::notifications().post(name, QVariant::fromValue(record));
    KeyAchiveIDTool::storeClinicModel(clinic, isDoctor);
}

std::shared_ptr<ClinicModel> ClinicChoice::clinicOf(const QVariant& object, const QVariantMap& userInfo)
{
    // A non-empty map without "model" yields a null pointer, not the object.
    const QVariant value = userInfo.isEmpty() ? object : userInfo.value(QString::fromLatin1(BackToOrderList::model));
    return record_cast<ClinicModel>(value.value<BaseInfoPtr>());
}
