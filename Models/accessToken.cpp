/*
 * Builds a token by filling a default record from the answer.
 */
#include "Models/accessToken.h"

accessToken accessToken::fromAnswer(const QJsonObject& answer)
{
    accessToken token;
    token.fillFromJson(answer);
    return token;
}
