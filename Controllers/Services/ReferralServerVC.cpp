/*
 * Supplies the referral variant of the service settings page: its title, notice and rows, and the
 * screens that the referral rows push.
 */
#include "Controllers/Services/ReferralServerVC.h"

#include "Controllers/Orders/Referral/ReferralHistoryVC.h"
#include "Controllers/Orders/Referral/SelectThePatientVC.h"

ReferralServerVC::ReferralServerVC(QWidget* parent)
    : ServiceSettingsVC(parent)
{
}

QString ReferralServerVC::pageTitle() const
{
    return QString::fromUtf8(kTitle);
}

QString ReferralServerVC::noticeText() const
{
    return QStringLiteral(
        "您可以借助平台的力量帮助您的粉丝患者，通过ziz专家转诊平台将您的患者转给平台认证的高级医师专家，"
        "解决患者的健康难题。在帮助您的粉丝患者的同时，您也会得到相应的报酬。");
}

QList<QList<ServiceSettingsVC::Row>> ReferralServerVC::sections() const
{
    // Two sections: the three rows that open other screens, then the online row by itself.
    return { { Row::ReferPatient, Row::ReferHistory, Row::ReferIncome }, { Row::Online } };
}

void ReferralServerVC::selectReferralRow(Row row)
{
    if (row == Row::ReferPatient) {
        auto* select = new SelectThePatientVC;
        select->setHidesBottomBarWhenPushed(true);
        select->setDocSevListModel(fields());
        push(select);
        return;
    }
    // Every row other than ReferPatient ends up here: ReferHistory gives type 1, anything else,
    // such as ReferIncome, type 2.
    auto* history = new ReferralHistoryVC;
    history->setType(row == Row::ReferHistory ? 1 : 2);
    history->setHidesBottomBarWhenPushed(true);
    history->setDocSevListModel(fields());
    push(history);
}
