/*
 * Sends the session token and a messaging user name to the server and hands the user record in the
 * answer to the caller's block.
 */
#include "Controllers/Chat/ChatInfoManager.h"

#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Session/AccountTool.h"

void ChatInfoManager::userInfoWithEasemobUsername(
    const QString& easemobUsername, std::function<void(const QRVUserModel& user)> result)
{
    RequestParams params;
    params.add(QStringLiteral("access_token"), AccountTool::token());
    params.add(QStringLiteral("easemob_username"), QVariant(easemobUsername));
    BaseRequest::shared().execute(endpoint::friend_::easemob, params, RecordClass::of<QRVUserModel>(),
        [result = std::move(result)](const BaseInfoPtr& record, int status, const std::optional<QString>&,
            const std::optional<QJsonObject>&, const std::optional<RecordList>&) {
            // An empty block does not stop the request from going out; its answer is simply
            // dropped.
            if (status != 200 || !result)
                return;
            if (const auto user = record_cast<QRVUserModel>(record))
                result(*user);
        });
}
