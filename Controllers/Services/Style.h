#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"

#include <QColor>

// The colours and texts the services screens share.
namespace ServicesStyle {

using UtilsStyle::serverCell::kDescriptionColor;
using UtilsStyle::serverCell::kLineGrey;
using UtilsStyle::serverCell::kPriceOrange;
using UtilsStyle::serverCell::kTitleColor;

// The server's row that stands for adding a custom service, and the text shown under it (also under
// the catalogue screen's own "自定义" row).
using UtilsStyle::serverCell::kAddCustomName;
using UtilsStyle::serverCell::kCustomDescription;

// The profit share's percentage field: green text in a green frame on white.
inline QString percentFieldSheet()
{
    const QString green = Palette::css(Palette::kGreen);
    return QStringLiteral("QLineEdit { border: 1px solid %1; background: %2; color: %1; }")
        .arg(green, Palette::css(Palette::kWhite));
}

// The partner's green badge.
inline QString partnerBadgeSheet()
{
    return QStringLiteral("background: %1; border-radius: 3px;").arg(Palette::css(Palette::kGreen));
}

// The veil under the price panel.
inline QString priceVeilSheet()
{
    return QStringLiteral("background-color: %1;").arg(Palette::css(Palette::withAlpha(Palette::kBlack, 128)));
}

// The service picture's pale green frame.
inline QString pictureFrameSheet()
{
    return QStringLiteral("#pictureFrame { border: 1px solid %1; }").arg(Palette::css(Palette::kFrameGreen));
}

// A row's caption in green before its value, both shown as plain text.
inline QString captionedValueText(const QString& caption, const QString& value)
{
    return QStringLiteral("<span style=\"color: %1\">%2</span>%3")
        .arg(Palette::css(Palette::kGreen), caption.toHtmlEscaped(), value.toHtmlEscaped());
}

// The labels and buttons of the screens and cells.
inline const LabelStyle kImportHint { .fontSize = 14, .color = Palette::kCaptionOrange };
inline const LabelStyle kUnitValue { .fontSize = 17, .alignment = Qt::AlignRight | Qt::AlignVCenter };
inline const LabelStyle kServiceKind { .fontSize = 17, .color = Palette::kBlack };
inline const LabelStyle kDredge { .fontSize = 14, .alignment = Qt::AlignCenter };
inline const LabelStyle kPrice {
    .fontSize = 17, .color = Palette::kCaptionOrange, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kStatus { .fontSize = 16, .color = Palette::kPaleGreen, .alignment = Qt::AlignCenter };
inline const LabelStyle kGridCell { .fontSize = 14, .color = Palette::kSecondaryText, .alignment = Qt::AlignCenter };
inline const LabelStyle kSum { .fontSize = 15, .color = Palette::kCaptionOrange, .alignment = Qt::AlignCenter };
inline const LabelStyle kShareCaption { .fontSize = 17, .color = Palette::kCaptionOrange };
inline const LabelStyle kPartnerMobile { .fontSize = 14, .color = AppStyle::kGreen, .wordWrap = true };
inline const LabelStyle kPercentUnit { .fontSize = 17, .color = AppStyle::kGreen };
inline const LabelStyle kPriceUnit {
    .fontSize = 17, .color = Palette::kLightGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kPanelTitle { .fontSize = 17, .color = Palette::kWhite };
inline const LabelStyle kPartnerName { .fontSize = 20, .color = Palette::kBlack };
inline const LabelStyle kBadge { .fontSize = 14, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
inline const LabelStyle kPercent {
    .fontSize = 20, .color = Palette::kCaptionOrange, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kHint { .fontSize = 15, .color = Palette::kSystemOrange };
inline const LabelStyle kPlaceholder { .fontSize = 20, .color = Palette::kLightGrey };
inline const LabelStyle kCounter {
    .fontSize = 20, .color = Palette::kLightGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kServiceTime { .fontSize = 15, .color = Palette::kSystemOrange, .wordWrap = true };

// The labels and buttons of the screens and cells.
inline const LabelStyle kPartnerNameInList { .fontSize = 17, .color = kTitleColor };
inline const LabelStyle kPartnerPercent {
    .fontSize = 17, .color = kPriceOrange, .alignment = Qt::AlignRight | Qt::AlignVCenter
};

} // namespace ServicesStyle
