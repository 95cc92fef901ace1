/*
 * Maps a status number to fixed text: 3 gives "订单已被抢", while 7 reaches the default and gives a
 * null QString.
 */
#include "Models/Orders/OrderReceiveModel.h"

QString QuickRequestStatus::text(int status)
{
    switch (status) {
    case Waiting:
        return QStringLiteral("等待接诊");
    case Accepted:
        return QStringLiteral("接诊成功");
    case InVideo:
        return QStringLiteral("视频中");
    case Taken:
        return QStringLiteral("订单已被抢");
    case Cancelled:
        return QStringLiteral("用户取消");
    default:
        return {};
    }
}
