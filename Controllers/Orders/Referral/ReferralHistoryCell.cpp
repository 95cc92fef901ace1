/*
 * Shows either of two record types in the same three labels. Each setter fills the labels and then
 * calls layoutSubviews() itself, because the width left for the title and the detail depends on
 * whether there is an amount.
 */
#include "Controllers/Orders/Referral/ReferralHistoryCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

ReferralHistoryCell::ReferralHistoryCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    titleView = plainLabel(contentView(), {}, OrdersStyle::kHistoryTitle);
    detailView = plainLabel(contentView(), {}, OrdersStyle::kHistoryDetail);
    moneyView = plainLabel(contentView(), {},
        LabelStyle { .fontSize = 16, .color = kIncomeColor, .alignment = Qt::AlignRight | Qt::AlignVCenter });
    resize(platform::MainScreen::main().width(), kHeight);
}

void ReferralHistoryCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // On a content width of 375, a row without an amount gives its texts 345. With one they get
    // 225, and the amount runs from 240 to 360.
    const int moneyWidth = moneyView->text().isEmpty() ? 0 : 120;
    titleView->setGeometry(15, 13, w - 30 - moneyWidth, 22);
    detailView->setGeometry(15, 39, w - 30 - moneyWidth, 18);
    moneyView->setGeometry(w - 15 - moneyWidth, 0, moneyWidth, height());
}

QString ReferralHistoryCell::dateText(const QString& createdAt)
{
    const QString shown = DetailRowParts::dateText(createdAt);
    return shown.isEmpty() ? createdAt : shown;
}

QString ReferralHistoryCell::moneyText(const IncomeModel& model)
{
    // The sign is a text set in front of the number: "-" with 12.5 gives "-12.50元".
    return model.minus + QString::asprintf("%.2f元", model.money);
}

void ReferralHistoryCell::setReferralHistoryModel(const ReferralHistoryModel& model)
{
    titleView->setText(model.content);
    detailView->setText(dateText(model.created_at));
    // A reused cell may still hold an amount, which would also keep the texts narrow.
    moneyView->clear();
    layoutSubviews();
}

void ReferralHistoryCell::setIncomeModel(const IncomeModel& model)
{
    titleView->setText(model.remark);
    detailView->setText(dateText(model.created_at));
    moneyView->setText(moneyText(model));
    // The colour follows the type and not the sign, and is set each time so that a reused red row
    // can turn green again.
    setTextColor(moneyView, model.type == 0 ? kRedColor : kIncomeColor);
    layoutSubviews();
}
