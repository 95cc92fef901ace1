#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

#include <QColor>
#include <QString>

// The look of the order lists and the order detail screens.
namespace OrdersStyle {

// A mark of the introduction: its text on its fill (none where clear).
inline QString introductionMarkSheet(const QColor& textColor, const QColor& fill)
{
    return QStringLiteral("color: %1; background: %2;")
        .arg(textColor.name(), fill.isValid() ? fill.name() : QStringLiteral("transparent"));
}

// The message editor on the page's grey.
inline QString leaveMessageEditorSheet()
{
    return QStringLiteral("QPlainTextEdit { background: %1; }").arg(Palette::css(Palette::kBackground));
}

// The labels and buttons of the screens and cells.
inline const LabelStyle kMessageName { .fontSize = 15 };
inline const LabelStyle kPlaceholder {
    .fontSize = 17, .color = Palette::kLightGrey, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const LabelStyle kLengthHint {
    .fontSize = 14, .color = Palette::kLightGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kRowTitle { .fontSize = 17, .color = Palette::kDark };
inline const LabelStyle kNewMark { .fontSize = 11, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
inline const LabelStyle kAlertTitle { .fontSize = 20,
    .bold = true,
    .color = Palette::kBlack,
    .alignment = Qt::AlignHCenter | Qt::AlignTop,
    .wordWrap = true };
inline const LabelStyle kAlertMessage {
    .fontSize = 14, .color = Palette::kBlack, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true
};
inline const LabelStyle kExpertMark { .fontSize = 14, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
inline const LabelStyle kExpertName { .fontSize = 17, .color = Palette::kBlack };
inline const LabelStyle kExpertPosition { .fontSize = 14, .color = Palette::kQuietGrey };
inline const LabelStyle kDelegationLine { .fontSize = 17, .color = Palette::kLightGrey };
inline const LabelStyle kHistoryTitle { .fontSize = 16, .color = Palette::kDark };
inline const LabelStyle kHistoryDetail { .fontSize = 13, .color = Palette::kMidGrey };

} // namespace OrdersStyle
