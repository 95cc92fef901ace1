/*
 * Builds the small widgets the referral screens have in common, all sized from the current screen
 * width. Each notice height is derived from the one before: the text gives the label's height and
 * the label gives the header's. Lists can therefore ask for a height without building the view,
 * and the view built later from the same text will match it.
 */
#include "Controllers/Orders/Referral/ReferralParts.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/ui/MainScreen.h"

namespace ReferralParts {

namespace {
constexpr int kReferralNoticeFont = 14;
}

int screenWidth()
{
    return platform::MainScreen::main().width();
}

int noticeLabelHeight(const QString& text)
{
    // On a screen 375 wide the label is 355 wide, and its side insets of 10 leave 335 for the
    // text, the width measured here. A text 34 high gives a label of 54.
    return wrappedTextHeight(AppStyle::systemFont(kReferralNoticeFont), text, screenWidth() - 40) + 20;
}

QLabel* noticeLabel(QWidget* parent, const QString& text)
{
    auto* label
        = new InsetsLabel(QRect(10, 10, screenWidth() - 20, noticeLabelHeight(text)), QMarginsF(10, 5, 10, 5), parent);
    styleLabel(label, LabelStyle { .fontSize = kReferralNoticeFont, .color = kNotice, .wordWrap = true });
    label->setText(text);
    LayerBorder::apply(label, 1, kNotice);
    return label;
}

int noticeHeaderHeight(const QString& text)
{
    // The label starts at 10, so 20 more leaves 10 above and below it: a label of 54 gives a
    // header of 74.
    return noticeLabelHeight(text) + 20;
}

QWidget* noticeHeader(const QString& text)
{
    // Created without a parent, so whoever receives the header must take it over; the label inside
    // goes with it.
    auto* view = new QWidget;
    view->resize(screenWidth(), noticeHeaderHeight(text));
    noticeLabel(view, text);
    return view;
}

QWidget* titleHeader(const QString& title, bool topHairline)
{
    const int w = screenWidth();
    auto* view = new QWidget;
    view->resize(w, kTitleHeaderHeight);
    fillBackground(view, Palette::kWhite);
    plainLabel(view, title, LabelStyle { .fontSize = 17, .color = kGreen }, QRect(10, 10, w - 20, 20));
    auto* green = new QWidget(view);
    // Row 39 is the last one of a header 40 high, so the line lies on its bottom edge.
    green->setGeometry(10, 39, w - 20, 1);
    fillBackground(green, kGreen);
    if (topHairline) {
        auto* grey = new QWidget(view);
        grey->setGeometry(0, 0, w, 1);
        fillBackground(grey, kLine);
    }
    return view;
}

QLabel* placeholderLabel(QWidget* parent, const QString& text, int fontSize, bool wrap)
{
    // The height is fixed at 30 even with wrapping on, so a longer text does not make the row
    // grow.
    QLabel* label = plainLabel(parent, text, LabelStyle { .fontSize = fontSize, .color = kNotice, .wordWrap = wrap },
        QRect(10, 10, screenWidth() - 20, 30));
    LayerBorder::apply(label, 0.5, kNotice);
    return label;
}

} // namespace ReferralParts
