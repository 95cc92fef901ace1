#pragma once

// The state of an order line (`status` of Order_item), by the line's kind.
struct OrderItemStatus final {
    // Appointment lines, from the doctor's side.
    enum Appointment : int {
        AwaitingConfirmation = 2,
        RefusedByDoctor = 4,
        CancelledByDoctor = 6,
        AwaitingPayment = 8,
        CancelledByMember = 10,
        Paid = 12,
        AwaitingReview = 14,
        RefundAsked = 16,
        RefundAgreed = 18,
        RefundRefused = 20,
        AwaitingSettlement = 22,
        Complete = 24,
    };
    // Video and voice lines. A video line completes in 8, a voice line already in 6.
    enum Call : int {
        New = 1,
        ToServe = 2,
        Refused = 4,
        InProgressOrVoiceComplete = 6,
        VideoComplete = 8,
        Settled = 10,
        Failed = 12,
        Refunded = 18,
    };
};
