#include "Controllers/News/BYDeleteBar.h"

#include "Controllers/News/BYListItem.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"

namespace by_delete_bar_detail {
const QColor kTitleColor { 170, 170, 170 };
const QColor kHintColor { 170, 170, 170 };
const QColor kRed { 255, 0, 0 };
} // namespace by_delete_bar_detail

BYDeleteBar::BYDeleteBar(QWidget* parent)
    : QWidget(parent)
{
    makeNewBar();
    hide();
}

void BYDeleteBar::makeNewBar()
{
    namespace d = by_delete_bar_detail;
    const int w = platform::MainScreen::main().width();
    fillBackground(this, Qt::white);
    QLabel* title = plainLabel(this, QString::fromUtf8(kTitle),
        LabelStyle { .fontSize = 17, .bold = true, .color = d::kTitleColor }, QRect(20, 0, 120, 44));
    auto* line = new QWidget(this);
    line->setGeometry(0, title->geometry().bottom() + 1, w, 1);
    fillBackground(line, NewsStyle::kHairline);
    m_hitText = plainLabel(this, QString::fromUtf8(kHint), LabelStyle { .fontSize = 11, .color = d::kHintColor },
        QRect(title->geometry().right() + 1 + 10, 10, 100, 11));
    m_hitText->hide();
    m_sortBtn = textButton(this, QString::fromUtf8(kSortTitle),
        ButtonStyle { .fontSize = 13, .titleColor = d::kRed, .cornerRadius = 5 }, QRect(w - 100, 5, 50, 20));
    m_sortBtn->setStyleSheet(QStringLiteral("border: 1px solid rgb(255, 0, 0); border-radius: 5px;"));
    connect(m_sortBtn, &QAbstractButton::clicked, this, [this] { sortBtnClick(m_sortBtn); });
}

void BYDeleteBar::sortBtnClick(platform::Button* button)
{
    if (!button)
        return;
    const bool starting = !button->isSelected();
    button->setTitle(QString::fromUtf8(starting ? kDoneTitle : kSortTitle));
    m_hitText->setVisible(starting);
    button->setSelected(starting);
    platform::Services::notifications().post(BYListItem::kSortNotification, QVariant::fromValue<QObject*>(button));
}
