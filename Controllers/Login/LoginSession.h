#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Base/RoleJudgement.h"
#include "Network/RequestParams.h"

#include <QString>
#include <optional>

// What the log-in screens and the agreement screen share on the way to the main UI: the loading and
// information forms of the status HUD, the stored credentials, the reading of the role judgement and
// the choice of a manager's current clinic.
namespace LoginSession {

inline constexpr auto kSlowNetworkText = "网络过慢，请稍候重试";
inline constexpr auto kWrongAccountText = "账号或密码错误";
inline constexpr auto kIsTYValue = "isTY";
inline constexpr auto kTooLongText = "不能输入更多";
inline constexpr auto kDigitsOnlyText = "请输入0~9数字";

// Why a typed change (replacing replacedLength characters of current with replacement) is refused
// by a field of at most maxLength characters, digits only when asked: kTooLongText or
// kDigitsOnlyText; nothing when it is taken. Deleting is always taken; a new line counts as a digit,
// since Return ends the editing.
std::optional<QString> typingRefusal(
    const QString& current, int replacedLength, const QString& replacement, int maxLength, bool digitsOnly);

// The status HUD's loading form as the base screen's request helpers show it: "正在加载..." over the
// black mask that takes every touch.
void showLoadingHud();
void dismissLoadingHud();
// The status HUD's information form; it replaces the loading form.
void showInfo(const QString& text);
// The answer's message, or the slow-network text when the answer has none.
QString failureText(const std::optional<QString>& msg);

// The account whose records and clinics are stored now: the trial account while one is in use.
QString signedInUser();
// The phone number in the defaults and the password in the keychain, for the account switch.
void storeCredentials(const QString& name, const QString& password);
// Marks a trial log-in and keeps the trial account (its password in the keychain).
void storeTrialAccount(const QString& name, const QString& password);
void removeTrialMark();
bool isTrial();

// The role judgement, as the request road maps it (`data` of "/api/user/judge"); a `data` that is not
// an object judges like one without the keys.
using Judgement = RoleJudgement;
Judgement judgementOf(const BaseInfoPtr& response);
// Stores the judgement's manager flag as `k_isManager_role`.
void storeManagerRole(const Judgement& judgement);

// The clinic a manager used last becomes the current clinic (`ClinicModel::lastUsed`). An empty list
// leaves the stored clinic as it is.
void storeNewestClinic(const std::optional<RecordList>& clinics);
// The log-in log's pairs: the token and the stored current clinic, left out while none is stored.
RequestParams loginLogParams();

} // namespace LoginSession
