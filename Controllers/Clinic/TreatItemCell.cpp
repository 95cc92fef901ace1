/*
 * Shows an item's name and its chosen mark in a fixed layout taken from the screen's width. The
 * mark is read from is_Show when the item is set, so a later change to the item shows only after
 * setProjectModel is called again.
 */
#include "Controllers/Clinic/TreatItemCell.h"

#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

TreatItemCell::TreatItemCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    const int W = platform::MainScreen::main().width();
    resize(W, 44);
    m_titleLab = plainLabel(contentView(), QString(), ClinicStyle::kTreatItem, QRect(15, 0, W - 70, 44));
    m_markBtn = new platform::Button(contentView());
    m_markBtn->setGeometry(W - 40, 7, 30, 30);
    // Clicks pass through the mark to what lies beneath it, so it acts as a picture.
    m_markBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_markBtn->setFocusPolicy(Qt::NoFocus);
    setSelectionStyle(SelectionStyle::None);
}

void TreatItemCell::setProjectModel(const std::shared_ptr<DiagnosisProjectModel>& item)
{
    m_projectModel = item;
    // A null item gives an empty title and the unchosen mark.
    const bool chosen = item && item->is_Show;
    m_titleLab->setText(item ? item->name : QString());
    m_markBtn->setImage(platform::imageNamed(chosen ? QStringLiteral("checked") : QStringLiteral("check")));
    m_markBtn->setAccessibleName(chosen ? QStringLiteral("已选") : QStringLiteral("未选"));
}
