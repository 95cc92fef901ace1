#pragma once

#include "Models/Base/CurrentRole.h"
#include "Network/Endpoints.h"

#include <QString>

// The texts the detail screens and the message screens share, the signed-in role's message path, and
// the notification that carries a new message back to the details.
namespace OrderMessagePaths {

inline constexpr auto kFailureText = "网络过慢，请稍候重试";
inline constexpr auto kEmptyText = "内容不能为空";

// The message path of the signed-in role.
inline QString messagePath()
{
    return CurrentRole::isDoctor() ? endpoint::message::doctor : endpoint::message::manager;
}

} // namespace OrderMessagePaths

// Posted by the message screens with the new MessageAdviceModel (as BaseInfoPtr) as the object.
inline constexpr auto k_Notyfication_leaveMsg = "k_Notyfication_leaveMsg";
// Posted by the appointment detail after a successful action; no screen observes them yet.
inline constexpr auto k_Notyfication_confirm_verify = "k_Notyfication_confirm_verify";
inline constexpr auto k_Notyfication_doctor_confirm_service = "k_Notyfication_doctor_confirm_service";
inline constexpr auto k_Notyfication_doctor_agree_reimburse = "k_Notyfication_doctor_agree_reimburse";
