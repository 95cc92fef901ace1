#pragma once

#include "Models/Clinic/ClinicModel.h"

#include <QVariant>
#include <QVariantMap>
#include <memory>

// Posted by the clinic drawers when a clinic is chosen: the clinic (a ClinicModel as BaseInfoPtr) as
// the object, or the user information {"model": the clinic, "identify": 100 or 102}.
inline constexpr auto k_Notyfication_Back_To_OrderList = "k_Notyfication_Back_To_OrderList";
// Posted by the clinic drawers when "收起" folds them, with their selected clinic as the object.
inline constexpr auto k_Notyfication_packup = "packup";

// The user information keys of k_Notyfication_Back_To_OrderList.
namespace BackToOrderList {
inline constexpr auto model = "model";
inline constexpr auto identify = "identify";
// Chosen through the clinic's count of orders to serve: the orders tab shows "待服务".
inline constexpr int kToServe = 102;
// Chosen through the clinic's message count: the drawer opens the order itself.
inline constexpr int kMessages = 100;
// Chosen through the clinic's count of new orders: announced like a plain choice.
inline constexpr int kNewOrders = 101;
} // namespace BackToOrderList

// A clinic made current for the whole app by one of the clinic drawers, written and announced the
// same way by both.
class ClinicChoice final {
public:
    // Makes the clinic the role's current one. `via` is the counter the choice came through (0, or
    // 100, 101, 102 of BackToOrderList). A manager's "clinic_ID" is written before the announcement,
    // because the order pages read it when they hear it; the archive is written after it.
    static void choose(const ClinicModel& clinic, bool isDoctor, int via);
    // The clinic a choice announced: the user information's "model" when there is user information,
    // else the object. None when it holds no clinic.
    static std::shared_ptr<ClinicModel> clinicOf(const QVariant& object, const QVariantMap& userInfo);
};
