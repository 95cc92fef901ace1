#pragma once

#include <QString>

// A doctor's membership in a clinic (`state` of a doctor's membership rows and of a clinic's doctor rows).
struct BindingState final {
    enum : qint64 { Invited = 0, Refused = 10, Bound = 20 };

    static QString text(qint64 code)
    {
        switch (code) {
        case Invited:
            return QStringLiteral("邀请中");
        case Refused:
            return QStringLiteral("被拒绝");
        case Bound:
            return QStringLiteral("已绑定");
        default:
            return {};
        }
    }
};
