/*
 * Places items in rows from left to right in a single pass and returns their frames in input
 * order, together with the height the content needs.
 */
#include "Platform/ui/LeftAlignedFlowLayout.h"

#include <algorithm>

namespace platform {

LeftAlignedFlowLayout::Result LeftAlignedFlowLayout::layout(
    const QList<QSize>& sizes, int width, const QMargins& insets, int itemSpacing, int lineSpacing)
{
    Result r;
    const int left = insets.left();
    const int right = width - insets.right();
    int x = left;
    int y = insets.top();
    int rowHeight = 0;
    for (const QSize& s : sizes) {
        // `x > left` stops the first item of a row from wrapping, so an item that is too wide
        // leaves no empty row above it. With width 100, no insets, spacing 10 and items 40 wide,
        // the second ends at 90 and the third would end at 140, so it wraps.
        if (x > left && x + s.width() > right) {
            x = left;
            y += rowHeight + lineSpacing;
            rowHeight = 0;
        }
        r.frames << QRect(QPoint(x, y), s);
        x += s.width() + itemSpacing;
        rowHeight = std::max(rowHeight, s.height());
    }
    r.contentHeight = sizes.isEmpty() ? insets.top() + insets.bottom() : y + rowHeight + insets.bottom();
    return r;
}

} // namespace platform
