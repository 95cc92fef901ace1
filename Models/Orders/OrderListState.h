#pragma once

#include <QString>

// The state tabs of the order lists, sent as `state` (the tab's index + 1).
struct OrderListState final {
    enum : int { New = 1, Unpaid = 2, ToServe = 3, Ended = 4 };
    static constexpr int kCount = 4;

    static QString title(int state)
    {
        switch (state) {
        case New:
            return QStringLiteral("新订单");
        case Unpaid:
            return QStringLiteral("未付款");
        case ToServe:
            return QStringLiteral("待服务");
        case Ended:
            return QStringLiteral("已结束");
        default:
            return {};
        }
    }
};
