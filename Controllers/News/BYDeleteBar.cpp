/*
 * Builds the editor's title bar and uses its one button as a switch for sort mode. The button's
 * selected flag is where this class keeps the mode: sortBtnClick() flips it, updates the caption
 * and the hint, and then announces the change by notification. The bar hides itself once built.
 */
#include "Controllers/News/BYDeleteBar.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/News/BYListItem.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"

BYDeleteBar::BYDeleteBar(QWidget* parent)
    : QWidget(parent)
{
    makeNewBar();
    hide();
}

void BYDeleteBar::makeNewBar()
{
    const int w = platform::MainScreen::main().width();
    fillBackground(this, Palette::kWhite);
    QLabel* title = plainLabel(this, QString::fromUtf8(kTitle), NewsStyle::kEditorTitle, QRect(20, 0, 120, 44));
    auto* line = new QWidget(this);
    line->setGeometry(0, title->geometry().bottom() + 1, w, 1);
    fillBackground(line, NewsStyle::kHairline);
    // Starts at x = 150: right() is 139 for a title 120 wide at x = 20, plus 1 to pass the edge
    // and 10 of spacing.
    m_hitText = plainLabel(
        this, QString::fromUtf8(kHint), NewsStyle::kEditorHint, QRect(title->geometry().right() + 1 + 10, 10, 100, 11));
    m_hitText->hide();
    m_sortBtn = textButton(this, QString::fromUtf8(kSortTitle), NewsStyle::kSortButton, QRect(w - 100, 5, 50, 20));
    m_sortBtn->setStyleSheet(NewsStyle::sortButtonSheet());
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
    // Posted last, so that receivers handed the button find its new selected state in place.
    platform::Services::notifications().post(BYListItem::kSortNotification, QVariant::fromValue<QObject*>(button));
}
