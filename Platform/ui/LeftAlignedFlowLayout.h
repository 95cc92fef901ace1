#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace platform {

// The frames of a flow of items whose rows start at the left edge: each item goes to the right of the
// one before it, `itemSpacing` apart, and an item that no longer fits starts a new row
// `lineSpacing` below the tallest item of the row above. An item wider than the room has a row of its
// own. (A plain flow layout spreads each row over the whole width instead.)
class LeftAlignedFlowLayout final {
public:
    struct Result {
        QList<QRect> frames;
        int contentHeight = 0; // bottom inset included
    };

    static Result layout(
        const QList<QSize>& sizes, int width, const QMargins& insets, int itemSpacing = 10, int lineSpacing = 10);
};

} // namespace platform
