#pragma once

#include "Controllers/Consultation/MedicineCart.h"
#include "Models/Consultation/TypeListMod.h"
#include "Platform/ui/CellHeightCache.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class QLabel;

using CategoryList = QList<std::shared_ptr<TypeListMod>>;

// A category was chosen: `list` holds its medicines, made afresh.
class DockTavleViewDelegate {
public:
    virtual ~DockTavleViewDelegate() = default;
    virtual void dockClickindexPathRow(
        const MedicineList& list, const std::optional<platform::IndexPath>& index, const platform::IndexPath& indeXPath)
        = 0;
};

// A category row: the name, green with the indicator on the left edge while chosen.
class CTDockCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kIdentifier = "CTDockCell";
    static constexpr int kMinimumHeight = 50;

    CTDockCell();
    void setClassMod(const TypeListMod& category);
    void setChosen(bool chosen);
    // The row's height for its name at the column's width.
    int fittedHeight(int width) const;

    QLabel* contentLab() const { return m_contentLab; }
    QWidget* showView() const { return m_showView; }
    QWidget* lineView() const { return m_lineView; }

    void layoutSubviews() override;

private:
    QLabel* m_contentLab = nullptr;
    QWidget* m_showView = nullptr;
    QWidget* m_lineView = nullptr;
};

// The category column of the medicines picker: one section of one row per category. It keeps the
// answer's medicine map whole and builds the chosen category's medicines from it.
class DockTable final : public platform::TableView {
    Q_OBJECT
public:
    static constexpr int kWidth = 100;

    explicit DockTable(QWidget* parent = nullptr);
    ~DockTable() override;

    void setDockArray(CategoryList categories);
    const CategoryList& dockArray() const { return m_dockArray; }
    void setTotalDic(QJsonObject medicines) { m_totalDic = std::move(medicines); }
    const QJsonObject& totalDic() const { return m_totalDic; }
    void setDockDelegate(DockTavleViewDelegate* delegate) { m_dockDelegate = delegate; }

    int selectedIndex() const { return m_selectedIndex; }
    std::optional<platform::IndexPath> path() const { return m_path; }
    bool is() const { return m_is; }
    // The next layout pass chooses the category at selectedIndex again.
    void setNeedsSelection() { m_is = false; }
    // The layout pass, forced: chooses the category when one is waiting to be chosen.
    void layoutIfNeeded();

    // Choosing the category of `indexPath`, as a tap does.
    void selectCategory(const platform::IndexPath& indexPath);
    // The category's medicines in its order; ids the map does not hold are left out.
    MedicineList medicinesOf(const TypeListMod& category) const;

    const platform::CellHeightCache& heightCache() const { return m_heights; }

private:
    class Source;
    std::unique_ptr<Source> m_source;
    CategoryList m_dockArray;
    QJsonObject m_totalDic;
    int m_selectedIndex = 0;
    std::optional<platform::IndexPath> m_path;
    bool m_is = false;
    DockTavleViewDelegate* m_dockDelegate = nullptr;
    platform::CellHeightCache m_heights;
    CTDockCell* m_template = nullptr;
};
