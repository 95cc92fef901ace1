#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One application on the messaging service: an applicant's request to a receiver, about a group when
// a group id is given. Every field may be absent, and an absent field stays absent when archived.
class ApplyEntity final {
public:
    std::optional<QString> applicantUsername;
    std::optional<QString> applicantNick;
    std::optional<QString> reason;
    std::optional<QString> receiverUsername;
    std::optional<QString> receiverNick;
    std::optional<qint64> style;
    std::optional<QString> groupId;
    std::optional<QString> groupSubject;
    std::optional<QDateTime> time;

    // The keyed archive of the record: each present field under its own key ("apply_time" for the
    // time, in milliseconds since 1970).
    QJsonObject encodeWithCoder() const;
    static ApplyEntity initWithCoder(const QJsonObject& coder);

    bool operator==(const ApplyEntity&) const = default;
};
