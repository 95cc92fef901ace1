#pragma once

#include "Models/CurrentRole.h"

#include <QString>

// The order paths the detail screens and the message screens send, and the notification that
// carries a new message back to the details.
namespace OrderMessagePaths {

inline constexpr auto kReadMessage = "/api/message/read-message";
inline constexpr auto kDetails = "/api/order/details";
inline constexpr auto kConfirm = "/api/order/doctor/confirm";
inline constexpr auto kConfirmService = "/api/order/doctor/confirm-service";
inline constexpr auto kAcceptBackPay = "/api/order/accept-back-pay";
inline constexpr auto kCancel = "/api/order/cancel";
inline constexpr auto kRejectBackPay = "/api/order/reject-back-pay";
inline constexpr auto kDoctorMessage = "api/message/doctor";
inline constexpr auto kManagerMessage = "/api/message/manager";
inline constexpr auto kImageUpload = "/api/image/upload";

inline constexpr auto kFailureText = "网络过慢，请稍候重试";
inline constexpr auto kEmptyText = "内容不能为空";

// The message path of the signed-in role.
inline QString messagePath()
{
    return QString::fromLatin1(CurrentRole::isDoctor() ? kDoctorMessage : kManagerMessage);
}

} // namespace OrderMessagePaths

// Posted by the message screens with the new MessageAdviceModel (as BaseInfoPtr) as the object.
inline constexpr auto k_Notyfication_leaveMsg = "k_Notyfication_leaveMsg";
// Posted by the appointment detail after a successful action; no screen observes them yet.
inline constexpr auto k_Notyfication_confirm_verify = "k_Notyfication_confirm_verify";
inline constexpr auto k_Notyfication_doctor_confirm_service = "k_Notyfication_doctor_confirm_service";
inline constexpr auto k_Notyfication_doctor_agree_reimburse = "k_Notyfication_doctor_agree_reimburse";
