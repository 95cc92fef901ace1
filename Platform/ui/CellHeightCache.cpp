/*
 * Answers row heights from a hash and measures only on a miss, so a hit leaves the template cell
 * untouched.
 */
#include "Platform/ui/CellHeightCache.h"

namespace platform {

int CellHeightCache::heightForIndexPath(const IndexPath& indexPath, const std::function<int()>& measure)
{
    const auto it = m_heights.constFind(indexPath);
    if (it != m_heights.constEnd())
        return *it;
    const int height = measure();
    ++m_measured;
    m_heights.insert(indexPath, height);
    return height;
}

int CellHeightCache::heightForIndexPath(const IndexPath& indexPath, TableViewCell* templateCell, int width,
    const std::function<int(TableViewCell*)>& fillAndMeasure)
{
    return heightForIndexPath(indexPath, [&] {
        templateCell->prepareForReuse();
        // The width is set before measuring but is not part of the key: a stored height is
        // returned for any later width until it is invalidated.
        templateCell->resize(width, templateCell->height());
        return fillAndMeasure(templateCell);
    });
}

} // namespace platform
