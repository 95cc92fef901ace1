#include "Controllers/Login/LoginSession.h"

#include "App/AccountTool.h"
#include "App/BaseViewController.h"
#include "App/SessionKeys.h"
#include "Controllers/Utils/XYString.h"
#include "Models/ClinicModel.h"
#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"

#include <limits>

using platform::Services;

namespace LoginSession {

namespace {

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

} // namespace

void showLoadingHud()
{
    platform::StatusHud& hud = Services::statusHud();
    hud.setBackgroundColor(QColor(27, 27, 27));
    hud.setForegroundColor(Qt::white);
    hud.showLoading(QString::fromUtf8(BaseViewController::kLoadingText), platform::StatusHud::Mask::Black);
}

void dismissLoadingHud()
{
    Services::statusHud().dismiss();
}

void showInfo(const QString& text)
{
    Services::statusHud().showInfo(text);
}

QString failureText(const std::optional<QString>& msg)
{
    if (msg && !msg->isEmpty())
        return *msg;
    return QString::fromUtf8(kSlowNetworkText);
}

QString signedInUser()
{
    platform::UserDefaults& defaults = Services::defaults();
    return defaults.stringForKey(key(isTrial() ? SessionKeys::TYName : SessionKeys::name));
}

void storeCredentials(const QString& name, const QString& password)
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(key(SessionKeys::name), name);
    Services::keychain().write(key(SessionKeys::psw), password);
    defaults.synchronize();
}

void storeTrialAccount(const QString& name, const QString& password)
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(key(SessionKeys::isTY), QString::fromLatin1(kIsTYValue));
    defaults.setObject(key(SessionKeys::TYName), name);
    Services::keychain().write(key(SessionKeys::TYPwd), password);
    defaults.synchronize();
}

void removeTrialMark()
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.removeObjectForKey(key(SessionKeys::isTY));
    defaults.synchronize();
}

bool isTrial()
{
    return Services::defaults().contains(key(SessionKeys::isTY));
}

qint64 integerOf(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    if (value.isDouble())
        return value.toInteger();
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    return 0;
}

Judgement judgementOf(const std::optional<QJsonObject>& answer)
{
    const QJsonObject data = answer.value_or(QJsonObject()).value(QStringLiteral("data")).toObject();
    Judgement judgement;
    judgement.doctor = integerOf(data.value(QStringLiteral("doctor")));
    judgement.manager = integerOf(data.value(QStringLiteral("manager")));
    if (const QJsonValue name = data.value(QStringLiteral("realname")); name.isString())
        judgement.realname = name.toString();
    return judgement;
}

void storeManagerRole(const Judgement& judgement)
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(key(SessionKeys::k_isManager_role), judgement.manager);
    defaults.synchronize();
}

std::optional<qint64> newestClinicId(const RecordList& clinics)
{
    std::optional<qint64> newest;
    qint64 newestTime = std::numeric_limits<qint64>::min();
    for (const BaseInfoPtr& record : clinics) {
        const auto clinic = record_cast<ClinicModel>(record);
        if (!clinic)
            continue;
        const QDateTime t = XYString::NSStringToDate(clinic->last_login, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const qint64 time = t.isValid() ? t.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        // Of several clinics with the same time the first in the answer stays.
        if (!newest || time > newestTime) {
            newest = clinic->id;
            newestTime = time;
        }
    }
    return newest;
}

void storeNewestClinic(const std::optional<RecordList>& clinics)
{
    const std::optional<qint64> id = newestClinicId(clinics.value_or(RecordList()));
    if (!id)
        return;
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(key(SessionKeys::clinic_ID), QString::number(*id));
    defaults.synchronize();
}

RequestParams loginLogParams()
{
    const QString clinic = Services::defaults().stringForKey(key(SessionKeys::clinic_ID));
    RequestParams params;
    params.add(QStringLiteral("access_token"), AccountTool::token());
    params.add(QStringLiteral("clinic_id"), clinic.isEmpty() ? std::nullopt : std::optional<QVariant>(clinic));
    return params;
}

} // namespace LoginSession
