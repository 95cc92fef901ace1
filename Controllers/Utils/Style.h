#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Base/PublishState.h"

#include <optional>

// The look of the shared widgets: cells, sheets, dialogs and the app's action buttons.
namespace UtilsStyle {

// The body text of the phone's labels and cells.
inline const LabelStyle kBody {};
// A cell's text that wraps onto as many lines as it needs, from the top.
inline const LabelStyle kWrappedBody { .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true };

// The full-width action buttons (Global): a 20-point title on a rounded background.
inline const ButtonStyle kActionButton { .fontSize = 20, .cornerRadius = 3 };

// The share panel.
inline const LabelStyle kSheetTitle { .fontSize = 16 };
inline const LabelStyle kSheetTargetTitle { .fontSize = 12, .color = Palette::kBlack, .alignment = Qt::AlignCenter };
inline const QColor kSheetSeparator = Palette::kHairline;

// The tip dialog: a white title on a green header above a black message.
inline const LabelStyle kTipTitle { .color = Palette::kWhite };
inline const LabelStyle kTipMessage { .fontSize = 16, .color = Palette::kBlack, .wordWrap = true };

// A button's fill in one of its states (the selector: "", ":pressed", ":checked", ":disabled").
inline QString buttonFillSheet(const QString& selector, const QColor& fill)
{
    return QStringLiteral("QAbstractButton%1 { background-color: %2; border: none; }\n")
        .arg(selector, Palette::css(fill));
}

// Rich text in several colours: each part is a span of its colour, the whole keeps its spaces and line breaks.
// The parts come escaped: what the server sends stays plain text.
inline QString colouredSpan(const QString& escapedText, const QColor& color)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), escapedText);
}
inline QString preservingSpaces(const QString& html)
{
    return QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>").arg(html);
}

// The colour of an audit state's label text and border in list rows; none for a code outside the table.
// The approved green is not quite the brand green.
inline std::optional<QColor> publishStateColor(qint64 code)
{
    switch (code) {
    case PublishState::NotSubmitted:
    case PublishState::Rejected:
        return Palette::kDeepRed;
    case PublishState::UnderReview:
    case PublishState::ChangeAllowed:
    case PublishState::ChangeUnderReview:
        return Palette::kOrange;
    case PublishState::Approved:
        return Palette::kLineGreen;
    default:
        return std::nullopt;
    }
}

// The labels and buttons of the screens and cells.
inline const ButtonStyle kDone { .fontSize = 16, .titleColor = Palette::kTabGreen };

// The certification rows of the registration and of the qualifications page.
namespace qualificationCell {
inline const LabelStyle kSettingTitle { .fontSize = 15, .color = Palette::kText };
inline const LabelStyle kSettingValue {
    .fontSize = 14, .color = Palette::kQuietGrey, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
} // namespace qualificationCell

// A service row, as the services screens and the clinic's pages show it.
namespace serverCell {
inline constexpr auto kAddCustomName = "添加新的自定义服务";
inline constexpr auto kCustomDescription = "在此处可以定制个性化的健康服务。";
inline const QColor kDescriptionColor = Palette::kSecondaryText;
inline const QColor kLineGrey = Palette::kHairline;
inline const QColor kPriceOrange = Palette::kOrange;
inline const QColor kTitleColor = Palette::kDark;
} // namespace serverCell

// The log-in form's text field, also used by the profile's and the clinic's forms.
namespace loginField {
inline constexpr int kFieldFontSize = 16;
inline const QColor kFieldText = Palette::kText;
inline const QColor kFieldPlaceholder = Palette::kPlaceholder;
} // namespace loginField

// The add-friend drop-down over the chat and contacts screens.
namespace addFriendView {
inline const QColor kCover = Palette::withAlpha(Palette::kBlack, 128);
inline const QColor kHairline = Palette::kLightHairline;
// The drop-down menu's items: a black title beside the item's picture.
inline const ButtonStyle kMenuItem { .fontSize = 15, .titleColor = Palette::kBlack };
} // namespace addFriendView

} // namespace UtilsStyle
