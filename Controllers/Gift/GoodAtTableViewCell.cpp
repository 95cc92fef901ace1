/*
 * Holds the text view of the form's good-at row and passes its edits to the delegate. Typing is
 * filtered before it goes in, then measured again once the text has changed, and only text within
 * the limit is reported. The delegate may be null, in which case edits stay in the view.
 */
#include "Controllers/Gift/GoodAtTableViewCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Platform/ui/MainScreen.h"

GoodAtTableViewCell::GoodAtTableViewCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , goodAtTextView(new platform::PlaceholderTextView(contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    goodAtTextView->setFont(AppStyle::systemFont(20));
    goodAtTextView->setFrameShape(QFrame::NoFrame);
    goodAtTextView->setAccessibleName(QStringLiteral("擅长领域"));
    goodAtTextView->setShouldChangeText(
        [this](int, int, const QString& replacement) { return shouldChangeTextInRange(replacement); });
    connect(goodAtTextView, &QTextEdit::textChanged, this, [this] { textViewDidChange(); });
    connect(goodAtTextView, &platform::PlaceholderTextView::didBeginEditing, this, [this] {
        if (delegate)
            delegate->goodAtTableViewCellDidBeginEditing(this, goodAtTextView);
    });
    connect(goodAtTextView, &platform::PlaceholderTextView::didEndEditing, this, [this] {
        if (delegate)
            delegate->goodAtTableViewCellDidEndEditing(this, goodAtTextView);
    });
    resize(platform::MainScreen::main().width(), 227);
}

// Tests the length before the edit, so the replacement itself may overshoot: at 95 characters a
// paste of 10 passes here, and textViewDidChange trims the 105 to 100.
bool GoodAtTableViewCell::shouldChangeTextInRange(const QString& replacementText) const
{
    return replacementText.isEmpty() || goodAtTextView->text().size() < kLimit;
}

void GoodAtTableViewCell::textViewDidChange()
{
    const QString text = goodAtTextView->text();
    if (text.size() > kLimit) {
        goodAtTextView->setText(text.left(kLimit));
        return; // setText changes the text again, and that change reports the cut text
    }
    // After a cut this is reached in the nested call, so one paste gives one report.
    if (delegate)
        delegate->goodAtTableViewCellDidChangeText(this, text);
}

void GoodAtTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    goodAtTextView->setGeometry(10, 5, width() - 20, height() - 10);
}
