/*
 * Shows one message as a row: wrapped text on top, with the date and an unread badge on a line
 * below it. setMessageStr measures the text and places all three labels, so it has to run for each
 * new text.
 */
#include "Controllers/MessageCenter/MessageCenterCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/MessageCenter/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

MessageCenterCell::MessageCenterCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    m_messageLabel = plainLabel(
        contentView(), {}, LabelStyle { .fontSize = kMessageFontSize, .color = kTextColor, .wordWrap = true });
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_dateLabel = plainLabel(contentView(), {}, MessageCenterStyle::kDate);
    m_badgeLabel = plainLabel(contentView(), QString::fromUtf8(kBadgeText), MessageCenterStyle::kBadge);
    fillBackground(m_badgeLabel, Palette::kSystemRed);
}

int MessageCenterCell::messageHeight(const QString& text)
{
    // The width must match the label's in setMessageStr, or the lines would break differently from
    // what was measured.
    return wrappedTextHeight(
        AppStyle::systemFont(kMessageFontSize), text, platform::MainScreen::main().width() - 20, kMaxTextHeight);
}

void MessageCenterCell::setMessageStr(const QString& text)
{
    const int w = platform::MainScreen::main().width();
    m_messageLabel->setText(text);
    const int h = messageHeight(text);
    m_messageLabel->setGeometry(15, 10, w - 20, h);
    // A text 40 high starts at 10, so the date and badge start at 55.
    const int below = 10 + h + 5;
    m_badgeLabel->setGeometry(w - 55, below, 50, 15);
    m_dateLabel->setGeometry(15, below, w / 2, 15);
}

void MessageCenterCell::setDateStr(const QString& text)
{
    QString shown = text;
    // replace() changes the string in place, hence the copy: "2020-01-02" is shown as
    // "2020/01/02".
    m_dateLabel->setText(shown.replace(u'-', u'/'));
}

void MessageCenterCell::setFlagStr(int read)
{
    m_badgeLabel->setVisible(read != 1);
    // A reused row starts from the unread look.
    setTextColor(m_messageLabel, read == 1 ? kReadTextColor : kTextColor);
}
