// The profile tab's paths: the partner cooperation list and the log-out.

#include "standin/DemoService.h"

namespace standin {

namespace {

Answer profileOk(const QJsonValue& data = QJsonValue::Undefined)
{
    return Answer::envelope(data, 200, QStringLiteral("操作成功"));
}

} // namespace

void DemoService::installProfile(StandInServer& server)
{
    route(server, QStringLiteral("/api/cooperative/list"), &DemoService::cooperativeList);
    route(server, QStringLiteral("/api/user/logout"), &DemoService::logOut);
}

// The token ends: a later request with it is refused as expired.
Answer DemoService::logOut(const Session&, const RecordedRequest& request)
{
    m_tokens.remove(tokenKey(request.field(QStringLiteral("access_token"))));
    saveSessions();
    return profileOk();
}

} // namespace standin
