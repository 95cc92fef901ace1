/*
 * Creates the labels, images and lines of an order row and measures text for placing them. Each
 * builder hands back a new widget under the given parent, with no geometry set, so the caller has
 * to place it.
 */
#include "Controllers/Orders/List/OrderRowParts.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"

#include <QFontMetrics>

namespace OrderRowParts {

QLabel* picture(QWidget* parent, int cornerRadius, const QString& accessibleName)
{
    auto* view = new QLabel(parent);
    view->setScaledContents(true);
    // With a radius of 0 the border helper is not called at all, so the label's frame stays as Qt
    // made it.
    if (cornerRadius > 0)
        LayerBorder::apply(view, 0, Qt::transparent, cornerRadius);
    if (!accessibleName.isEmpty())
        view->setAccessibleName(accessibleName);
    return view;
}

QLabel* label(QWidget* parent, int fontSize, const QColor& color, bool wrap)
{
    return plainLabel(parent, {},
        LabelStyle { .fontSize = fontSize,
            .color = color,
            .alignment = Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter),
            .wordWrap = wrap });
}

QWidget* line(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    fillBackground(view, color);
    return view;
}

QLabel* messageMark(QWidget* parent)
{
    QLabel* mark = plainLabel(parent, QStringLiteral("新消息"), OrdersStyle::kNewMark);
    fillBackground(mark, AppStyle::kSystemRed);
    LayerBorder::apply(mark, 0, Qt::transparent, 8);
    return mark;
}

// Adds one pixel to the measured advance, then caps it: an advance of 79 with a limit of 160 gives
// 80, while 159 or more gives 160.
int textWidth(const QLabel* label, const QString& text, int limit)
{
    return std::min(limit, QFontMetrics(label->font()).horizontalAdvance(text) + 1);
}

} // namespace OrderRowParts
