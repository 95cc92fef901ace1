/*
 * Maps the answer by property name and converts the lifetime only on demand; a missing or
 * unreadable `expires_in` gives 0 seconds.
 */
#include "Models/Account/accessToken.h"

#include "Models/Base/JsonNumber.h"

accessToken accessToken::fromAnswer(const QJsonObject& answer)
{
    accessToken token;
    token.fillFromJson(answer);
    return token;
}

qint64 accessToken::lifetimeSeconds() const
{
    return JsonNumber::integerOf<qint64>(QJsonValue(expires_in));
}
