#pragma once

#include "Controllers/Consultation/MedicineCart.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace platform {
class TableView;
}

// The cart sheet over the picker's columns: a dimmed backdrop and, rising to the bottom bar, the list
// of chosen medicines with their steppers. A tap on the backdrop closes it.
class GoodsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kAnimationMs = 250;
    static constexpr double kBackdropAlpha = 0.4;

    // `bottom` is the top of the bottom bar in the parent, `maxListHeight` the list's greatest height.
    GoodsView(QWidget* parent, int bottom, int maxListHeight);
    ~GoodsView() override;

    // Takes the cart, builds the list and opens the sheet.
    void setDataList(MedicineCart cart);
    const MedicineCart& dataList() const { return m_dataList; }
    void setRtrBlock(std::function<void()> block) { m_rtrBlock = std::move(block); }

    void goodsViewdisMiss();
    // Fits the list to the cart; an empty cart closes the sheet.
    void resetTableViewHeight();

    platform::TableView* tableView() const { return m_tableView; }
    bool isClosing() const { return m_closing; }
    double backdropAlpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Source;
    int listHeight() const;
    void removeEntry(const std::shared_ptr<MedicineMod>& medicine);

    std::unique_ptr<Source> m_source;
    MedicineCart m_dataList;
    std::function<void()> m_rtrBlock;
    platform::TableView* m_tableView = nullptr;
    int m_bottom = 0;
    int m_maxListHeight = 0;
    double m_alpha = 1;
    bool m_closing = false;
};
