#pragma once

#include "Controllers/Consultation/MedicineCart.h"
#include "Platform/ui/TableViewCell.h"

#include <functional>

class QLabel;
namespace platform {
class NumberStepper;
}

// A chosen medicine with its count: name, maker and a stepper. A count stepped down to 0 asks the
// owner, through `reBlock`, to remove the medicine.
class CCGoodsCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kIdentifier = "CCGoodsCell";
    static constexpr int kHeight = 68;

    CCGoodsCell();

    void setMedicineMod(std::shared_ptr<MedicineMod> medicine);
    const std::shared_ptr<MedicineMod>& medicineMod() const { return m_medicineMod; }
    void setReBlock(std::function<void(CCGoodsCell*)> block) { m_reBlock = std::move(block); }

    QLabel* drugLab() const { return m_drugLab; }
    QLabel* madeInLab() const { return m_madeInLab; }
    platform::NumberStepper* adjustBtn() const { return m_adjustBtn; }

    void layoutSubviews() override;

private:
    void countChanged(int count);

    std::shared_ptr<MedicineMod> m_medicineMod;
    std::function<void(CCGoodsCell*)> m_reBlock;
    QLabel* m_drugLab = nullptr;
    QLabel* m_madeInLab = nullptr;
    platform::NumberStepper* m_adjustBtn = nullptr;
};
