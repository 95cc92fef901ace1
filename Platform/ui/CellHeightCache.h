#pragma once

#include "Platform/ui/TableView.h"

#include <QHash>
#include <functional>

namespace platform {

// Row heights measured once: a table asks for every row's height on each reload, and a row whose
// height comes from laying out a template cell is measured only the first time. The owner drops
// the heights of rows whose content changed.
class CellHeightCache final {
public:
    int heightForIndexPath(const IndexPath& indexPath, const std::function<int()>& measure);
    // Lays the template out for the row at the table's width and keeps the height it gives itself.
    int heightForIndexPath(const IndexPath& indexPath, TableViewCell* templateCell, int width,
        const std::function<int(TableViewCell*)>& fillAndMeasure);

    bool contains(const IndexPath& indexPath) const { return m_heights.contains(indexPath); }
    void invalidate() { m_heights.clear(); }
    void invalidateIndexPath(const IndexPath& indexPath) { m_heights.remove(indexPath); }
    int size() const { return int(m_heights.size()); }
    // How many rows were measured since the cache was made.
    int measuredCount() const { return m_measured; }

private:
    QHash<IndexPath, int> m_heights;
    int m_measured = 0;
};

} // namespace platform
