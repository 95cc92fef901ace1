#pragma once

#include <QJsonObject>

// Posted after a new quick consultation request was counted, and when one was cancelled.
inline constexpr auto k_Notyfication_OrderReceived = "k_Notyfication_OrderReceived";
inline constexpr auto Notification_CancelOrder = "Notification_CancelOrder";

// Takes the order pushes: a new quick request (103) raises the signed-in doctor's unseen count,
// remembered with the push's text and time; a cancelled one (104) is announced to the open screen.
class QRVOrderReceivedHelper final {
public:
    static constexpr int kNewRequestPush = 103;
    static constexpr int kCancelledRequestPush = 104;
    // Prefixes of the per-doctor user defaults; the key is the prefix followed by `doctorId`.
    static constexpr auto kCountKey = "orderMessageCount";
    static constexpr auto kAlertContentKey = "orderMessageAlertContent";
    static constexpr auto kTimeKey = "orderMessageTime";

    static void handleOrderReceivingMessage(const QJsonObject& userInfo);
};
