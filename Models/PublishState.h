#pragma once

#include <QString>

// The audit state of a doctor, clinic or service record (`publish`), set by the server; the
// reviewer's remark comes in `publish_remark`.
struct PublishState final {
    enum : qint64 {
        NotSubmitted = 0,
        UnderReview = 5,
        Rejected = 10,
        Approved = 15,
        ChangeAllowed = 18,
        ChangeUnderReview = 20,
    };

    static QString text(qint64 code)
    {
        switch (code) {
        case NotSubmitted:
            return QStringLiteral("尚未提交审核");
        case UnderReview:
            return QStringLiteral("审核中");
        case Rejected:
            return QStringLiteral("审核不通过");
        case Approved:
            return QStringLiteral("审核通过");
        case ChangeAllowed:
            return QStringLiteral("申请修改资料");
        case ChangeUnderReview:
            return QStringLiteral("申请修改资料审核中");
        default:
            return {};
        }
    }
};
