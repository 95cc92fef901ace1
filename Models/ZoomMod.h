#pragma once

#include "Models/BaseInfo.h"

// The codes of `ZoomMod.state`.
struct MeetingRequestState final {
    enum : int { Pending = 0 };
};

// One meeting request of a video consultation, as the meeting endpoints answer it.
class ZoomMod final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ZoomMod)
    Q_PROPERTY(qint64 state MEMBER state)
    Q_PROPERTY(QString request_token MEMBER request_token)
public:
    qint64 state = 0;
    QString request_token;

    // Built from an answer's `data` by the record mapper; nothing when `data` is missing or not an object.
    static std::shared_ptr<ZoomMod> fromAnswer(const std::optional<QJsonObject>& answer);
};
