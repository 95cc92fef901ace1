#pragma once

#include <QString>

// Who sent an order message (`type` of MessageAdviceModel).
struct MessageSenderType final {
    enum : qint64 { Member = 5, Doctor = 10, Manager = 15 };

    // The sender's label in the appointment detail; the video and voice detail says "会员" for a member.
    static QString label(qint64 type)
    {
        switch (type) {
        case Member:
            return QStringLiteral("用户");
        case Doctor:
            return QStringLiteral("医生");
        case Manager:
            return QStringLiteral("管理员");
        default:
            return {};
        }
    }
};
