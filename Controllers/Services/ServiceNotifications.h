#pragma once

// The notifications among the service screens. None carries an object but "changedDocService" (the
// saved DocSevListModel) and "changeDocService" (the audit's whole answer).
inline constexpr auto kChangedDocServiceNotification = "changedDocService";
inline constexpr auto kChangeDocServiceNotification = "changeDocService";
inline constexpr auto kDeleteDocServiceNotification = "deleteDocService";
inline constexpr auto kOnOffLineNotification = "Notification_On_Off_Line";
inline constexpr auto k_Notyfication_Add_DocList = "k_Notyfication_Add_DocList";
inline constexpr auto k_Notyfication_Del_DocList = "k_Notyfication_Del_DocList";
inline constexpr auto k_Notyfication_back_clinData = "k_Notyfication_back_clinData";
