#pragma once

#include "Models/Base/BaseInfo.h"

#include <QJsonObject>

// The answer of the password grant. It is the grant's own JSON object, not the service's envelope;
// a refused grant still answers, without `access_token`, which then stays a null text.
class accessToken final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(accessToken)
    Q_PROPERTY(QString access_token MEMBER access_token)
    Q_PROPERTY(QString expires_in MEMBER expires_in)
    Q_PROPERTY(QString token_type MEMBER token_type)
public:
    QString access_token;
    QString expires_in;
    QString token_type;
    // Not cleaned like the envelope's records: a missing key must stay distinguishable from an empty one.
    static accessToken fromAnswer(const QJsonObject& answer);
    // `expires_in` in whole seconds by the app's one integer rule: the grant has sent it as 7200,
    // "7200" and "7200.0", and none of them is an expired token.
    qint64 lifetimeSeconds() const;
};
