#pragma once

// The kind of an order line (`type` of Order_item); the screens go by the order's first line.
struct OrderItemType final {
    enum : int { Appointment = 1, Consultation = 2, Referral = 3, Video = 5, Voice = 6 };

    // Video and voice orders have rows and a detail of their own.
    static bool isCall(int type) { return type == Video || type == Voice; }
};
