#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Clinic/ClinicIdentyModel.h"
#include "Models/Clinic/projectModel.h"

// The kind of clinic (`type` of ClinicModel).
struct ClinicType final {
    enum : int { Clinic = 1, Hospital = 2 };
    static QString text(qint64 code)
    {
        switch (code) {
        case Clinic:
            return QStringLiteral("诊所");
        case Hospital:
            return QStringLiteral("医院");
        default:
            return {};
        }
    }
};

// A clinic, or a doctor's membership row of a clinic (rows of the doctor's invitations: `clinic`
// holds the clinic, `id` is the invitation's id and `state` a BindingState). `publish` is a
// PublishState. A row without `clinic` leaves it absent (!clinic.isPresent()).
class ClinicModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ClinicModel)
    Q_PROPERTY(ClinicIdentyModel clinic MEMBER clinic)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(qint64 state MEMBER state)
    Q_PROPERTY(int messagecount MEMBER messagecount)
    Q_PROPERTY(int ordercount MEMBER ordercount)
    Q_PROPERTY(int servicecount MEMBER servicecount)
    Q_PROPERTY(int waitservicecount MEMBER waitservicecount)
    Q_PROPERTY(QString manager_name MEMBER manager_name)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString project MEMBER project)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(qint64 physical MEMBER physical)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString latitude MEMBER latitude)
    Q_PROPERTY(QString longitude MEMBER longitude)
    Q_PROPERTY(qint64 enabled MEMBER enabled)
    Q_PROPERTY(qint64 verified MEMBER verified)
    Q_PROPERTY(QString verify_time MEMBER verify_time)
    Q_PROPERTY(qint64 medicalcareverified MEMBER medicalcareverified)
    Q_PROPERTY(qint64 idcardverified MEMBER idcardverified)
    Q_PROPERTY(qint64 adminverified MEMBER adminverified)
    Q_PROPERTY(qint64 publish MEMBER publish)
    Q_PROPERTY(QList<projectModel> projects MEMBER projects)
    Q_PROPERTY(QString publish_remark MEMBER publish_remark)
    Q_PROPERTY(QString message_order_id MEMBER message_order_id)
    Q_PROPERTY(QString last_login MEMBER last_login)
    Q_PROPERTY(qint64 admin_count MEMBER admin_count)
public:
    ClinicIdentyModel clinic;
    QString created_at;
    qint64 state = 0;
    int messagecount = 0;
    int ordercount = 0;
    int servicecount = 0;
    int waitservicecount = 0;
    QString manager_name;
    qint64 id = 0;
    int type = 0;
    QString name;
    QString phone;
    QString descriptions;
    QString project;
    QString avatar;
    qint64 physical = 0;
    QString country;
    QString province;
    QString city;
    QString district;
    QString address;
    QString latitude;
    QString longitude;
    qint64 enabled = 0;
    qint64 verified = 0;
    QString verify_time;
    qint64 medicalcareverified = 0;
    qint64 idcardverified = 0;
    qint64 adminverified = 0;
    qint64 publish = 0;
    QList<projectModel> projects;
    QString publish_remark;
    QString message_order_id;
    QString last_login;
    qint64 admin_count = 0;
    // Drawer rows show at most 99 new messages, orders or waiting orders. Only the shown number is
    // capped: the record keeps the server's count, so it stays true when archived or sent back.
    static constexpr int kMaxShownCount = 99;
    static int displayCount(int count) { return qMin(count, kMaxShownCount); }

    // A manager's current clinic is the one used last: the newest `last_login` wins, of equal times
    // the first in the list; clinics whose time cannot be read rank last. None for an empty list:
    // each caller decides what that means for the stored clinic.
    static std::shared_ptr<ClinicModel> lastUsed(const RecordList& clinics);
};
