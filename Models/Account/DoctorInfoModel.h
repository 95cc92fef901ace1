/*
 * Holds a doctor's record as a plain value, with the texts for the service state beside it. Each
 * field is exposed under its own name as a Q_PROPERTY, so generic code can read and write the
 * record by name through the meta-object. Fields start at zero or empty, which means that a value
 * that was not filled in looks the same as one that was sent as 0 or as empty text.
 */
#pragma once

#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Base/BaseInfo.h"

#include <QStringList>

// The doctor's service state (`im_online`).
struct ImOnlineState final {
    // Unscoped with int as its base, so the raw im_online number can be compared or switched on
    // without a cast.
    enum : int { OffHours = 0, Serving = 1, Busy = 2 };
    // Unknown codes give an empty string, so a caller can show the result without checking the
    // code first: 1 gives the serving text, 7 gives nothing.
    static QString text(qint64 code)
    {
        switch (code) {
        case OffHours:
            return QStringLiteral("非服务时段");
        case Serving:
            return QStringLiteral("正在服务");
        case Busy:
            return QStringLiteral("忙碌(暂不提供服务)");
        default:
            return {};
        }
    }
};

// A doctor: the signed-in doctor's own record, another doctor's, or a row of a clinic's doctor list
// (which adds `state`, `invite_id` and `service_list`). `publish` is a PublishState, `state` a
// BindingState. `easemobpassword` is kept in the keychain, not in the defaults, when the record is
// stored as the signed-in user.
class DoctorInfoModel final : public BaseInfo {
    // A gadget has properties but no signals: changing a field notifies nobody, and views must be
    // refreshed by whoever changes it. A new field needs both a member and a Q_PROPERTY line to be
    // reachable by name.
    Q_GADGET
    QRV_RECORD(DoctorInfoModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString easemobusername MEMBER easemobusername)
    Q_PROPERTY(QString easemobpassword MEMBER easemobpassword)
    Q_PROPERTY(QString easemobgroupname MEMBER easemobgroupname)
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(QString hospital MEMBER hospital)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString projects MEMBER projects)
    Q_PROPERTY(QString projectname MEMBER projectname)
    Q_PROPERTY(QString projectid MEMBER projectid)
    Q_PROPERTY(qint64 enabled MEMBER enabled)
    Q_PROPERTY(qint64 verified MEMBER verified)
    Q_PROPERTY(QString verify_time MEMBER verify_time)
    Q_PROPERTY(double balance MEMBER balance)
    Q_PROPERTY(qint64 idcardverified MEMBER idcardverified)
    Q_PROPERTY(qint64 specialverified MEMBER specialverified)
    Q_PROPERTY(qint64 towspecialverified MEMBER towspecialverified)
    Q_PROPERTY(qint64 vermicelli MEMBER vermicelli)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(qint64 state MEMBER state)
    Q_PROPERTY(qint64 expire_time MEMBER expire_time)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(QString percent MEMBER percent)
    Q_PROPERTY(QStringList service_list MEMBER service_list)
    Q_PROPERTY(int invite_id MEMBER invite_id)
    Q_PROPERTY(qint64 publish MEMBER publish)
    Q_PROPERTY(QString publish_remark MEMBER publish_remark)
    Q_PROPERTY(QString superioritys MEMBER superioritys)
    Q_PROPERTY(QString winning MEMBER winning)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(int informationcount MEMBER informationcount)
    Q_PROPERTY(int im_online MEMBER im_online)
    Q_PROPERTY(int isset_imtime MEMBER isset_imtime)
    Q_PROPERTY(QList<GetIdentityImageModel> documents MEMBER documents)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString latitude MEMBER latitude)
    Q_PROPERTY(QString longitude MEMBER longitude)
    Q_PROPERTY(int verfy_status MEMBER verfy_status)
    Q_PROPERTY(QString id_number MEMBER id_number)
    Q_PROPERTY(int special_expert MEMBER special_expert)
    Q_PROPERTY(int push_on MEMBER push_on)
    Q_PROPERTY(int sx_level MEMBER sx_level)
public:
    int id = 0;
    QString easemobusername;
    QString easemobpassword;
    QString easemobgroupname;
    QString link;
    QString hospital;
    QString title;
    QString projects;
    QString projectname;
    QString projectid;
    qint64 enabled = 0;
    qint64 verified = 0;
    QString verify_time;
    double balance = 0;
    qint64 idcardverified = 0;
    qint64 specialverified = 0;
    // The spelling is part of the property name; changing it changes the key under which the value
    // is found. The same holds for verfy_status and superioritys.
    qint64 towspecialverified = 0;
    qint64 vermicelli = 0;
    QString realname;
    QString avatar;
    QString username;
    QString email;
    QString mobile;
    qint64 state = 0;
    qint64 expire_time = 0;
    qint64 type = 0;
    // Kept as text, so convert it before calculating with it.
    QString percent;
    QStringList service_list;
    int invite_id = 0;
    qint64 publish = 0;
    QString publish_remark;
    QString superioritys;
    QString winning;
    QString descriptions;
    int informationcount = 0;
    // Takes the ImOnlineState codes. The default 0 equals OffHours, so a record that was not
    // filled reads as outside service hours.
    int im_online = 0;
    int isset_imtime = 0;
    // The certification overview looks documents up by their type, not by position, so a missing
    // one shows as a row that is not set.
    QList<GetIdentityImageModel> documents;
    QString country;
    QString province;
    QString city;
    QString district;
    QString address;
    // Text like the longitude: an empty string means there is no position, which a number
    // defaulting to 0 could not express.
    QString latitude;
    QString longitude;
    int verfy_status = 0;
    // Empty means not given; the certification overview then shows its ID number row as not set.
    QString id_number;
    int special_expert = 0;
    int push_on = 0;
    int sx_level = 0;
};
