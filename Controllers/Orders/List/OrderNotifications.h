#pragma once

// Posted by the clinic drawers when a clinic is chosen: the clinic (a ClinicModel as BaseInfoPtr) as
// the object, or the user information {"model": the clinic, "identify": 100 or 102}.
inline constexpr auto k_Notyfication_Back_To_OrderList = "k_Notyfication_Back_To_OrderList";
// Posted by the clinic drawers when "收起" folds them, with their selected clinic as the object.
inline constexpr auto k_Notyfication_packup = "packup";
// Posted by the order filter menu with the chosen ScreeningModel (as BaseInfoPtr) as the object.
inline constexpr auto k_Notyfication_Screening = "k_Notyfication_Screening";

// The user information keys of k_Notyfication_Back_To_OrderList.
namespace BackToOrderList {
inline constexpr auto model = "model";
inline constexpr auto identify = "identify";
// Chosen through the clinic's count of orders to serve: the orders tab shows "待服务".
inline constexpr int kToServe = 102;
// Chosen through the clinic's message count: the drawer opens the order itself.
inline constexpr int kMessages = 100;
} // namespace BackToOrderList

// Written by the orders home: the current clinic's id, for the preview and share links.
inline constexpr auto K_PreView_ClincID = "K_PreView_ClincID";
