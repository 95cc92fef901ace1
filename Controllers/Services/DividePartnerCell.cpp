/*
 * Builds one member row of the profit-share table and filters what is typed into its percent
 * field. Filling the row copies the member's model into the cell and shows either the editable
 * field with its unit or a read-only label. Each proposed change of the field is first worked out
 * as a complete text and checked; an accepted one is stored in the cell's copy and passed to the
 * delegate, then to the optional change block, while a refused one only notifies the delegate. The
 * delegate is a raw pointer, so it must outlive the cell or be reset.
 */
#include "Controllers/Services/DividePartnerCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>

namespace divide_partner_cell_detail {

constexpr int kFieldWidth = 76;
constexpr int kFieldHeight = 34;

} // namespace divide_partner_cell_detail

DividePartnerCell::DividePartnerCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    using namespace divide_partner_cell_detail;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Palette::kWhite);
    const int w = platform::MainScreen::main().width();
    QWidget* content = contentView();
    // On a screen 375 wide the name runs from 10 to 255 and the right view starts at 265, which
    // leaves a gap of 10 between them.
    m_nameL
        = plainLabel(content, QString(), ServicesStyle::kPartnerNameInList, QRect(10, 14, w - kRightWidth - 30, 22));
    m_mobileL = plainLabel(content, QString(), ServicesStyle::kPartnerMobile, QRect(10, 46, kMobileMaxWidth, 18));
    m_rightView = new QWidget(content);
    m_rightView->setGeometry(w - 10 - kRightWidth, 0, kRightWidth, kHeight);
    m_percentTextField = new LoginTextField(m_rightView);
    m_percentTextField->setAccessibleName(QStringLiteral("分成比例"));
    m_percentTextField->setPlaceholderText(QStringLiteral("0.0"));
    m_percentTextField->setAlignment(Qt::AlignCenter);
    m_percentTextField->setClearButtonEnabled(false);
    m_percentTextField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Centres the field in the row: (80 - 34) / 2 puts its top at 23.
    m_percentTextField->setGeometry(0, (kHeight - kFieldHeight) / 2, kFieldWidth, kFieldHeight);
    m_percentTextField->setStyleSheet(ServicesStyle::percentFieldSheet());
    QPalette pal = m_percentTextField->palette();
    pal.setColor(QPalette::PlaceholderText, AppStyle::kGreen);
    m_percentTextField->setPalette(pal);
    m_percentTextField->setShouldChangeCharacters(
        [this](LoginTextField* field, int location, int length, const QString& replacement) {
            // The field still holds the old text here, so the result is built first: replacing 1
            // character at position 1 of "12" with ".5" gives "1.5".
            QString next = field->text();
            next.replace(location, length, replacement);
            // The field reports an edit before it is asked about it: the row takes the text only here,
            // once it is accepted.
            if (acceptsPercentText(next)) {
                percentEdited(next);
                return true;
            }
            // The field is left unchanged, and the delegate is told so that it can explain why.
            if (m_dDelegate)
                m_dDelegate->refusedPercentText();
            return false;
        });
    m_unitLabel = plainLabel(m_rightView, QStringLiteral("%"), ServicesStyle::kPercentUnit,
        QRect(kFieldWidth + 4, 0, kRightWidth - kFieldWidth - 4, kHeight));
    // Covers the same area as the field and its unit; fillDataWithInfo shows one or the other,
    // never both.
    m_percentLabel
        = plainLabel(m_rightView, QString(), ServicesStyle::kPartnerPercent, QRect(0, 0, kRightWidth, kHeight));
}

// Looks at the characters only, not at the size of the number. "12.5", "." and the empty text
// pass, so the user can clear the field or begin with the point; "1.2.5", "-3" and "12,5" are
// refused.
bool DividePartnerCell::acceptsPercentText(const QString& newText)
{
    int points = 0;
    for (const QChar c : newText) {
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            return false;
    }
    // A "," or a second point would split or garble the comma-joined list the save sends.
    return points <= 1;
}

// Must be called again whenever a row's position changes, because later edits report the index
// given here. The kept model holds the percent text as it came, while the screen shows it with one
// decimal: a value of 12.34 appears as 12.3 until the user edits it.
void DividePartnerCell::fillDataWithInfo(const DivideModel& divideModel, int row, bool isManager)
{
    m_divideModel = divideModel;
    m_currentRow = row;
    m_nameL->setText(divideModel.realname);
    m_mobileL->setText(divideModel.mobile);
    const QFontMetrics metrics(m_mobileL->font());
    // The 2 extra pixels keep the text from being cut at its own measured width; a long number
    // stops at kMobileMaxWidth and the height is then measured for that width.
    const int width = std::min(kMobileMaxWidth, metrics.horizontalAdvance(divideModel.mobile) + 2);
    m_mobileL->setFixedWidth(width);
    m_mobileL->resize(width, wrappedTextHeight(m_mobileL->font(), divideModel.mobile, width));
    const double percent = DivideModel::percentValue(divideModel.percent);
    // The manager flag overrides the row's own permission; without it, canEditDivide decides.
    const bool editable = isManager || divideModel.canEditDivide;
    m_percentTextField->setVisible(editable);
    m_unitLabel->setVisible(editable);
    m_percentLabel->setVisible(!editable);
    if (editable) {
        // An empty percent stays empty, so that its placeholder shows and nothing is read into it.
        m_percentTextField->setText(divideModel.percent.isEmpty() ? QString() : QString::asprintf("%.1f", percent));
    } else {
        m_percentLabel->setText(QString::asprintf("%.1f%%", percent));
    }
}

// Runs before the field itself has taken the text, so receivers must use the model passed to them
// rather than read the field. The copy is updated first because postWith hands out a reference to
// it.
void DividePartnerCell::percentEdited(const QString& text)
{
    m_divideModel.percent = text;
    if (m_dDelegate)
        m_dDelegate->postWith(m_divideModel, m_currentRow);
    if (m_textChangeBlock)
        m_textChangeBlock();
}
