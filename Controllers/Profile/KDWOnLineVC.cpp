/*
 * Gives a two-choice list its online-state rows, the value behind each row, the request that sends
 * a choice and a footer that explains both states. valueOfRow and rowOfValue are inverses for rows
 * 0 and 1, so they change together with the order of the row texts. Both footer callbacks build
 * through makeFooter, which keeps the reported height equal to that of the view.
 */
#include "Controllers/Profile/KDWOnLineVC.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/PMTCustomLable.h"
#include "Controllers/Utils/Widgets/PMTCustomView.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <memory>

namespace kdw_online_detail {

constexpr int kFooterLabelTop = 20;
constexpr int kFooterLabelHeight = 20;
constexpr int kGap = 10;

} // namespace kdw_online_detail

KDWOnLineVC::KDWOnLineVC(QWidget* parent)
    : TwoChoiceListVC({ kTitle, kTag, { "正在服务", "忙碌" } }, parent)
{
}

int KDWOnLineVC::heightForFooterInSection(platform::TableView*, int)
{
    // The height depends on the laid-out texts, so a throwaway footer is built to be measured; it
    // has no parent, and the unique_ptr deletes it.
    const std::unique_ptr<QWidget> footer(makeFooter());
    return footer->height();
}

QWidget* KDWOnLineVC::viewForFooterInSection(platform::TableView*, int)
{
    return makeFooter();
}

QWidget* KDWOnLineVC::makeFooter() const
{
    namespace d = kdw_online_detail;
    const int w = platform::MainScreen::main().width();
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("stateFooter"));
    plainLabel(footer, QString::fromUtf8(kFooterTitle), { .fontSize = 14 },
        QRect(10, d::kFooterLabelTop, w - 20, d::kFooterLabelHeight));
    auto* entries = new PMTCustomView(QRect(0, d::kFooterLabelTop + d::kFooterLabelHeight, w, 0), footer);
    entries->title({ QStringLiteral("正在服务："), QStringLiteral("忙碌（暂不提供服务）：") }, Palette::kDark, 12,
        { QStringLiteral("告诉用户您当前时段可以正常为用户提供所有服务。"),
            QStringLiteral("告诉用户您当前时段正在忙碌，暂不方便提供”视频咨询“、“图文咨询”等即时服务，但仍然可以提供"
                           "“预约服务”、“约诊”、“健康顾问”、“自定义服务”等非即时性服务；该状态会一直在当天的”服务时段“"
                           "中持续，第二天自动重置 。") },
        Palette::kSecondaryText);
    auto* tip = new PMTCustomLable(footer);
    tip->InsetsLab(QString::fromUtf8(kTip), Palette::kSystemOrange, 12);
    // QRect::bottom() is top + height − 1, hence the + 1: entries at y 40 with height 100 would
    // end at 139 and put the tip at 150.
    tip->move(10, entries->geometry().bottom() + 1 + d::kGap);
    footer->resize(w, tip->geometry().bottom() + 1 + d::kGap);
    return footer;
}

int KDWOnLineVC::valueOfRow(int row) const
{
    return row == 0 ? 1 : 2;
}

qint64 KDWOnLineVC::rowOfValue(int value) const
{
    // 1 gives row 0 and 2 gives row 1; 0 gives −1, which marks no row.
    return value - 1;
}

void KDWOnLineVC::send(int imOnline)
{
    post(kTag, endpoint::doctor::onlineStatus, nullptr,
        valueKeys(AccountTool::token(), "access_token", imOnline, "im_online"));
}
