#pragma once

#include "Controllers/Consultation/MedicineCart.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <functional>
#include <memory>

class QLabel;
namespace platform {
class Button;
}

// A medicine's tick changed.
class RightTableViewDelegate {
public:
    virtual ~RightTableViewDelegate() = default;
    virtual void quantity(const std::shared_ptr<MedicineMod>& medicine) = 0;
};

using MedicinePopUp = std::function<void(const std::shared_ptr<MedicineMod>&)>;

// A medicine row: name, maker, the check box and the button of its introduction.
class CTRightTableCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kIdentifier = "CTRightTableCell";
    static constexpr int kHeight = 68;

    CTRightTableCell();
    void setMedMod(std::shared_ptr<MedicineMod> medicine);
    const std::shared_ptr<MedicineMod>& medMod() const { return m_medMod; }
    // Shows the tick and writes it back to the medicine.
    void setChecked(bool checked);
    void setPopUpBlock(MedicinePopUp block) { m_popUpBlock = std::move(block); }
    void popUp();

    QLabel* drugName() const { return m_drugName; }
    QLabel* madeInLab() const { return m_madeInLab; }
    platform::Button* addBtn() const { return m_addBtn; }
    platform::Button* diassBtn() const { return m_diassBtn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<MedicineMod> m_medMod;
    MedicinePopUp m_popUpBlock;
    QLabel* m_drugName = nullptr;
    QLabel* m_madeInLab = nullptr;
    platform::Button* m_addBtn = nullptr;
    platform::Button* m_diassBtn = nullptr;
};

// The medicine column: one section of one row per medicine of the chosen category, ticked by what
// the cart holds.
class CTRightTable final : public platform::TableView {
    Q_OBJECT
public:
    explicit CTRightTable(QWidget* parent = nullptr);
    ~CTRightTable() override;

    void setRightArray(MedicineList medicines) { m_rightArray = std::move(medicines); }
    const MedicineList& rightArray() const { return m_rightArray; }
    void setGoodsCarM(MedicineCart cart) { m_goodsCarM = std::move(cart); }
    void setRightDelegate(RightTableViewDelegate* delegate) { m_rightDelegate = delegate; }
    void setPopUpBlock(MedicinePopUp block) { m_popUpBlock = std::move(block); }

    // A tap on a medicine's row: ticks or unticks it and tells the picker.
    void toggleRow(const platform::IndexPath& indexPath);

private:
    class Source;
    std::unique_ptr<Source> m_source;
    MedicineList m_rightArray;
    MedicineCart m_goodsCarM;
    RightTableViewDelegate* m_rightDelegate = nullptr;
    MedicinePopUp m_popUpBlock;
};
