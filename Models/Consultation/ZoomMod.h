#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Consultation/PatientMod.h"
#include "Models/Consultation/Tenant.h"

// The codes of `ZoomMod.state` that the invitation acts on; any other value is a passing state.
struct MeetingRequestState final {
    enum : int { Pending = 0, Closed = 1, Ready = 6, Cancelled = 8, CancelledToo = 10 };
};

// How a consultation was held: `ZoomMod.connect_type`.
struct ConnectType final {
    enum : int { Video = 0, Voice = 1 };
};

// One meeting request of a video consultation, as the meeting endpoints answer it.
class ZoomMod final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ZoomMod)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString request_token MEMBER request_token)
    Q_PROPERTY(QString device_id MEMBER device_id)
    Q_PROPERTY(QString target_user_id MEMBER target_user_id)
    Q_PROPERTY(QString meeting_id MEMBER meeting_id)
    Q_PROPERTY(QString zoom_id MEMBER zoom_id)
    Q_PROPERTY(QString start_url MEMBER start_url)
    Q_PROPERTY(QString join_url MEMBER join_url)
    Q_PROPERTY(int state MEMBER state)
    Q_PROPERTY(QString video_start_time MEMBER video_start_time)
    Q_PROPERTY(QString video_end_time MEMBER video_end_time)
    Q_PROPERTY(int tenant_id MEMBER tenant_id)
    Q_PROPERTY(Tenant tenant MEMBER tenant)
    Q_PROPERTY(PatientMod patient MEMBER patient)
    Q_PROPERTY(qint64 connect_type MEMBER connect_type)
public:
    int id = 0;
    QString request_token;
    QString device_id;
    QString target_user_id;
    QString meeting_id;
    QString zoom_id;
    QString start_url;
    QString join_url;
    int state = 0;
    QString video_start_time;
    QString video_end_time;
    int tenant_id = 0;
    Tenant tenant;
    PatientMod patient;
    qint64 connect_type = 0;

    // Built from an answer's `data` by the record mapper; nothing when `data` is missing or not an object.
    static std::shared_ptr<ZoomMod> fromAnswer(const std::optional<QJsonObject>& answer);
};
