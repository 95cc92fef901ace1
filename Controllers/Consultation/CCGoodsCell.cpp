/*
 * Shows a chosen medicine and writes stepper changes straight into the shared record, so other
 * holders of that record see the new count. setMedicineMod fills the cell, and countChanged
 * carries edits back and reports a count of 0 to the owner.
 */
#include "Controllers/Consultation/CCGoodsCell.h"

#include "Controllers/Consultation/MedicineStyle.h"
#include "Platform/ui/NumberStepper.h"

#include <QLabel>

namespace MS = MedicineStyle;

namespace {

constexpr int kStepperWidth = 100;
constexpr int kStepperHeight = 30;

} // namespace

CCGoodsCell::CCGoodsCell()
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setSelectionStyle(SelectionStyle::None);
    m_drugLab = plainLabel(contentView(), QString(), MS::kMedicineName);
    m_madeInLab = plainLabel(contentView(), QString(), MS::kMedicineMaker);
    m_adjustBtn = new platform::NumberStepper(contentView());
    connect(m_adjustBtn, &platform::NumberStepper::valueChanged, this, &CCGoodsCell::countChanged);
}

void CCGoodsCell::setMedicineMod(std::shared_ptr<MedicineMod> medicine)
{
    m_medicineMod = std::move(medicine);
    m_drugLab->setText(m_medicineMod ? m_medicineMod->name : QString());
    m_madeInLab->setText(m_medicineMod ? m_medicineMod->company : QString());
    m_adjustBtn->setValue(m_medicineMod ? m_medicineMod->goodsCount : 0);
}

void CCGoodsCell::countChanged(int count)
{
    if (!m_medicineMod)
        return;
    m_medicineMod->goodsCount = count;
    // The record already holds 0 when the owner is called.
    if (count == 0 && m_reBlock)
        m_reBlock(this);
}

void CCGoodsCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The 35 is two margins of 15 plus a gap of 5. At w = 375 the text runs from 15 to 255 and the
    // stepper from 260 to 360.
    const int textWidth = w - kStepperWidth - 35;
    m_drugLab->setGeometry(15, 12, textWidth, 22);
    m_madeInLab->setGeometry(15, 38, textWidth, 18);
    m_adjustBtn->setGeometry(w - kStepperWidth - 15, (kHeight - kStepperHeight) / 2, kStepperWidth, kStepperHeight);
}
