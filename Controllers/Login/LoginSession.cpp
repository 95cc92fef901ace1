/*
 * Keeps the log-in state that outlasts a screen, with names, trial mark, manager flag and clinic
 * number in the user defaults and passwords in the keychain. These functions hold nothing
 * themselves; they meet through the stored keys. The trial mark is the switch between the normal
 * and the trial name, so the order in which it is set, read and removed matters to callers. The
 * loading sign, the shared failure text and the typing rule for input fields are here too.
 */
#include "Controllers/Login/LoginSession.h"

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Text/XYString.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/Keychain.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Session/AccountTool.h"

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
    // The HUD is shared, so its colours are set at each showing and do not depend on what was
    // shown before.
    hud.setBackgroundColor(Palette::kDark);
    hud.setForegroundColor(Palette::kWhite);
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

// A missing message and an empty one count the same, so the user does not get a blank text.
QString failureText(const std::optional<QString>& msg)
{
    if (msg && !msg->isEmpty())
        return *msg;
    return QString::fromUtf8(kSlowNetworkText);
}

// The answer changes with the trial mark; a caller that wants the earlier user must ask before
// setting or removing it.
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

// Uses keys of its own, so the normal name and password survive a trial.
void storeTrialAccount(const QString& name, const QString& password)
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(key(SessionKeys::isTY), QString::fromLatin1(kIsTYValue));
    defaults.setObject(key(SessionKeys::TYName), name);
    Services::keychain().write(key(SessionKeys::TYPwd), password);
    defaults.synchronize();
}

// Removes the mark alone. The trial name and password stay stored but are no longer what
// signedInUser() reads.
void removeTrialMark()
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.removeObjectForKey(key(SessionKeys::isTY));
    defaults.synchronize();
}

bool isTrial()
{
    // Only the key's presence counts, not its value, so ending a trial means removing the key and
    // not storing another value.
    return Services::defaults().contains(key(SessionKeys::isTY));
}

// A null answer or a record of another class gives a default Judgement, so callers have no null to
// handle.
Judgement judgementOf(const BaseInfoPtr& response)
{
    const auto judged = record_cast<RoleJudgement>(response);
    return judged ? *judged : Judgement();
}

void storeManagerRole(const Judgement& judgement)
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(key(SessionKeys::k_isManager_role), judgement.manager);
    defaults.synchronize();
}

void storeNewestClinic(const std::optional<RecordList>& clinics)
{
    // An empty list keeps the stored clinic, as the log-in screens always have.
    const std::shared_ptr<ClinicModel> clinic = ClinicModel::lastUsed(clinics.value_or(RecordList()));
    if (!clinic)
        return;
    platform::UserDefaults& defaults = Services::defaults();
    // Stored as text, because loginLogParams() reads it back as a string.
    defaults.setObject(key(SessionKeys::clinic_ID), QString::number(clinic->id));
    defaults.synchronize();
}

RequestParams loginLogParams()
{
    const QString clinic = Services::defaults().stringForKey(key(SessionKeys::clinic_ID));
    RequestParams params;
    params.add(QStringLiteral("access_token"), AccountTool::token());
    // With no clinic stored, the parameter is given no value at all instead of an empty text.
    params.add(QStringLiteral("clinic_id"), clinic.isEmpty() ? std::nullopt : std::optional<QVariant>(clinic));
    return params;
}

std::optional<QString> typingRefusal(
    const QString& current, int replacedLength, const QString& replacement, int maxLength, bool digitsOnly)
{
    // Deletions pass before any other test, even when the text is already too long.
    if (replacement.isEmpty())
        return std::nullopt;
    // Counts the length after the edit. With a limit of 11 and 11 characters present, replacing 1
    // by 1 gives 11 and passes, while replacing 2 by 3 gives 12 and is refused. This comes before
    // the digit test, so a long paste with letters is reported as too long.
    if (current.size() + replacement.size() - replacedLength > maxLength)
        return QString::fromUtf8(kTooLongText);
    // Only 0 to 9 pass, not digits of other scripts; a line feed is let through as well.
    if (digitsOnly)
        for (const QChar c : replacement)
            if ((c < u'0' || c > u'9') && c != u'\n')
                return QString::fromUtf8(kDigitsOnlyText);
    return std::nullopt;
}

} // namespace LoginSession
