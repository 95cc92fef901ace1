#pragma once

#include <QString>
#include <optional>

// The audit state of a doctor, clinic or service record (`publish`), set by the server; the
// reviewer's remark comes in `publish_remark`. Only the audit screen sends another code than the
// record's own, and only the moves to UnderReview, ChangeAllowed and ChangeUnderReview.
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

    // The audit screen's `flag` for a record's code: the code itself where the screen knows it.
    static qint64 auditFlag(qint64 code)
    {
        switch (code) {
        case NotSubmitted:
        case UnderReview:
        case Rejected:
        case Approved:
        case ChangeAllowed:
            return code;
        default:
            return ChangeUnderReview;
        }
    }

    // The code the audit screen sends next; none where it offers no button.
    static std::optional<qint64> nextCode(qint64 code)
    {
        switch (code) {
        case NotSubmitted:
        case Rejected:
            return UnderReview;
        case Approved:
            return ChangeAllowed;
        case ChangeAllowed:
            return ChangeUnderReview;
        default:
            return std::nullopt;
        }
    }
};
