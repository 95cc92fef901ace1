#pragma once

#include <QString>

// The role of a profit-share member (`type` of DivideModel).
struct DividendMemberType final {
    enum : int { Manager = 1, Doctor = 2, Partner = 3 };

    static QString text(qint64 code)
    {
        switch (code) {
        case Manager:
            return QStringLiteral("管理员");
        case Doctor:
            return QStringLiteral("医生");
        case Partner:
            return QStringLiteral("合作伙伴");
        default:
            return {};
        }
    }
};
