/*
 * Lays out a section's heading at fixed offsets from its parent's top left.
 */
#include "Controllers/Orders/Detail/VideoAudioRowParts.h"

#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"

namespace VideoAudioRowParts {

QLabel* sectionTitle(QWidget* parent, QWidget*& line, const QColor& lineColour)
{
    const int w = DetailRowParts::screenWidth();
    QLabel* title = OrderRowParts::label(parent, 17, DetailRowParts::kGreen, false);
    title->setGeometry(10, 10, w - 20, 20);
    line = DetailRowParts::hairline(parent, lineColour);
    // The 1-pixel line covers row 39, so content placed from y 40 starts clear of it.
    line->setGeometry(10, 39, w - 20, 1);
    return title;
}

} // namespace VideoAudioRowParts
