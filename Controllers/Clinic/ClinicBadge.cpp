#include "Controllers/Clinic/ClinicBadge.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Models/Base/PublishState.h"
#include "Models/Clinic/BindingState.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QRegion>

namespace ClinicBadge {

bool applyAudit(QWidget* frame, QLabel* label, qint64 publish)
{
    const std::optional<QColor> color = UtilsStyle::publishStateColor(publish);
    if (!color)
        return false;
    label->setText(PublishState::text(publish));
    AppStyle::setTextColor(label, *color);
    LayerBorder::apply(frame, 1, *color);
    return true;
}

std::optional<QColor> membershipColor(qint64 state)
{
    switch (state) {
    case BindingState::Invited:
        return kPlatformOrange;
    case BindingState::Refused:
        return kPlatformRed;
    case BindingState::Bound:
        return AppStyle::kGreen;
    default:
        return std::nullopt;
    }
}

void applyMembership(QLabel* badge, qint64 state)
{
    const std::optional<QColor> color = membershipColor(state);
    badge->setText(BindingState::text(state));
    badge->setAutoFillBackground(bool(color));
    QPalette pal = badge->palette();
    pal.setColor(QPalette::Window, color.value_or(Qt::transparent));
    pal.setColor(QPalette::WindowText, Palette::kWhite);
    badge->setPalette(pal);
}

QRect badgeFrame(const QLabel* label, QPoint origin, int maxWidth, int maxHeight)
{
    const QRect text = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, maxWidth, maxHeight), Qt::AlignLeft | Qt::AlignTop, label->text());
    if (label->text().isEmpty())
        return QRect(origin, QSize(0, 0));
    return QRect(origin, QSize(text.width() + 5, text.height() + 3));
}

void clipCorners(QWidget* view, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), radius, radius);
    view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace ClinicBadge
