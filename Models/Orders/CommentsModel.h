/*
 * Keeps two ratings of one consultation apart, each a star number with its own text: one for the
 * doctor, one for the service.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// The member's review of a video or voice consultation.
class CommentsModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(CommentsModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(int voice_id MEMBER voice_id)
    Q_PROPERTY(int doctor_star MEMBER doctor_star)
    Q_PROPERTY(QString doctor_content MEMBER doctor_content)
    Q_PROPERTY(int service_star MEMBER service_star)
    Q_PROPERTY(QString service_content MEMBER service_content)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString updated_at MEMBER updated_at)
public:
    int id = 0;
    int voice_id = 0;
    // A missing or null key leaves 0, so 0 alone doesn't tell whether a rating was sent.
    int doctor_star = 0;
    QString doctor_content;
    int service_star = 0;
    QString service_content;
    QString created_at;
    QString updated_at;
};
