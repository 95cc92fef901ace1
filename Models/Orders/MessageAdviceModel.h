/*
 * Serves both message lists of OrderModel, `common_message` and `advice_message`, with one record.
 * The sender's data comes twice: directly in the record and in the nested `member`.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Orders/MemberModel.h"

// One order message or advice. `type` is a MessageSenderType; `created_at` may use "-" or "/"
// between the date's parts.
class MessageAdviceModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(MessageAdviceModel)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(MemberModel member MEMBER member)
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(qint64 user_id MEMBER user_id)
    Q_PROPERTY(QString img_href_ids MEMBER img_href_ids)
    Q_PROPERTY(QString img_hrefs MEMBER img_hrefs)
    Q_PROPERTY(int advice MEMBER advice)
public:
    QString avatar;
    QString content;
    QString created_at;
    qint64 id = 0;
    MemberModel member;
    QString order_id;
    QString realname;
    // The default 0 is none of the sender values 5, 10 and 15, so MessageSenderType::label gives
    // no text for it.
    qint64 type = 0;
    qint64 user_id = 0;
    QString img_href_ids;
    // One text, not a list: RecordMapper does not fill it from a JSON array.
    QString img_hrefs;
    int advice = 0;
};
