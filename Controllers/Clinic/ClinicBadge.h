#pragma once

#include "Controllers/Base/Palette.h"

#include <QColor>
#include <QLabel>
#include <QWidget>
#include <optional>

// The badges the clinic rows share: the audit state of a doctor, clinic or service as coloured text
// in a frame of the same colour, and a doctor's membership as white text on a coloured ground.
namespace ClinicBadge {

// The phone's standard orange and red, as the membership badge shows them.
inline const QColor kPlatformOrange = Palette::kAccentOrange;
inline const QColor kPlatformRed = Palette::kRed;

// Sets the text and colour of `publish` on the label and the frame's border; a code outside the audit
// table leaves both as they were and gives false.
bool applyAudit(QWidget* frame, QLabel* label, qint64 publish);
// The ground of a membership state; none for a state outside the table.
std::optional<QColor> membershipColor(qint64 state);
// Fills a membership badge; a state outside the table leaves it empty on no ground.
void applyMembership(QLabel* badge, qint64 state);
// The frame of a badge that is as large as its text plus 5 × 3, at the origin given.
QRect badgeFrame(const QLabel* label, QPoint origin, int maxWidth = 300, int maxHeight = 20);

// Cuts the view's corners at the radius (a picture: its own corners, not a drawn border).
void clipCorners(QWidget* view, qreal radius);

} // namespace ClinicBadge
