/*
 * Offers consultation pushes on or off as a two-choice list and sends the choice with the token
 * and the stored doctor id. Row index and push_on are the same number, so both conversions return
 * their argument.
 */
#include "Controllers/Profile/KDWSwitchToPushVC.h"

#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Session/AccountTool.h"

KDWSwitchToPushVC::KDWSwitchToPushVC(QWidget* parent)
    : TwoChoiceListVC({ kTitle, kTag, { "开启", "关闭" } }, parent)
{
    // Row 0, on, stays marked until setSwitchState gives another value.
    m_markedRow = 0;
}

int KDWSwitchToPushVC::valueOfRow(int row) const
{
    return row;
}

qint64 KDWSwitchToPushVC::rowOfValue(int value) const
{
    return value;
}

void KDWSwitchToPushVC::send(int pushOn)
{
    RequestParams params;
    params.add(QStringLiteral("access_token"), AccountTool::token());
    params.add(QStringLiteral("doctor_id"), platform::Services::defaults().stringForKey(SessionKeys::doctorId));
    params.add(QStringLiteral("push_on"), pushOn);
    postWithDic(kTag, endpoint::fast::pushOn, nullptr, params);
}
