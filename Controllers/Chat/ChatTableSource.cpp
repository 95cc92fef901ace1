/*
 * Feeds the chat table from the rows of ChatHistory: the row's kind picks either a time cell or a
 * message cell, and the same choice decides its height. Above the rows it may place a notice,
 * whose text comes from headerText and whose height is measured from that text. The table asks for
 * the header's height and for its view separately, so both go through the same measuring function.
 */
#include "Controllers/Chat/ChatTableSource.h"

#include "Controllers/Chat/Style.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Chat/ChatHistory.h"
#include "Controllers/Chat/EMChatViewCell.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Platform/ui/MainScreen.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

int chatNoticeLabelHeight(const QString& text)
{
    // On a screen 320 wide the label is 300 wide and, with 10 of inset on each side, the text
    // wraps at 280. Text measuring 40 high gives a label of 60, and the header adds 10 above and
    // below for 80.
    const int labelWidth = platform::MainScreen::main().width() - 20;
    const QFontMetrics metrics(AppStyle::systemFont(17));
    const QRect bound = metrics.boundingRect(QRect(0, 0, labelWidth - 20, 10000), Qt::TextWordWrap, text);
    return bound.height() + 20;
}

} // namespace

ChatTableSource::ChatTableSource(const ChatHistory& history, bool isGroup)
    : m_history(history)
    , m_isGroup(isGroup)
{
}

int ChatTableSource::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_history.rows().size());
}

platform::TableViewCell* ChatTableSource::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const ChatRow& row = m_history.rows().at(indexPath.row);
    if (row.isTime()) {
        // The static_cast is unchecked, so this identifier has to remain reserved for time cells.
        auto* cell = static_cast<EMChatTimeCell*>(tableView->dequeueReusableCell(QStringLiteral("MessageCellTime")));
        if (!cell)
            cell = new EMChatTimeCell;
        cell->textLabel()->setText(row.time);
        return cell;
    }
    // The identifier is derived from the model, so a message is only given a recycled cell that
    // was filed under the same identifier.
    const QString identifier = EMChatViewBaseCell::cellIdentifierForMessageModel(*row.model);
    auto* cell = static_cast<EMChatViewCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new EMChatViewCell(*row.model, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    }
    // New and recycled cells both receive the model here; without it a recycled cell would go on
    // showing its former message.
    cell->setMessageModel(row.model);
    return cell;
}

int ChatTableSource::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const ChatRow& row = m_history.rows().at(indexPath.row);
    if (row.isTime())
        return EMChatTimeCell::kHeight;
    return EMChatViewCell::heightForRowAtIndexPath(tableView, indexPath, *row.model);
}

std::optional<QString> ChatTableSource::headerText() const
{
    // The group notice wins, even if the consultation flag is set as well.
    if (m_isGroup)
        return QString::fromUtf8(kGroupNotice);
    if (m_isConsultation)
        return QString::fromUtf8(kConsultationNotice);
    return std::nullopt;
}

int ChatTableSource::heightForHeaderInSection(platform::TableView*, int)
{
    const std::optional<QString> text = headerText();
    // This must equal the height given to the view in viewForHeaderInSection. Without a notice it
    // is 0, matching the null view there.
    return text ? chatNoticeLabelHeight(*text) + 20 : 0;
}

QWidget* ChatTableSource::viewForHeaderInSection(platform::TableView*, int)
{
    const std::optional<QString> text = headerText();
    if (!text)
        return nullptr;
    const int width = platform::MainScreen::main().width();
    const int labelHeight = chatNoticeLabelHeight(*text);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("chatNotice"));
    header->resize(width, labelHeight + 20);
    auto* label = new InsetsLabel(QRect(10, 10, width - 20, labelHeight), QMarginsF(10, 10, 10, 10), header);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppStyle::systemFont(17));
    label->setText(*text);
    label->setStyleSheet(ChatStyle::noticeSheet());
    return header;
}

void ChatTableSource::scrollViewDidEndDragging(platform::TableView*, bool willDecelerate)
{
    // Only a drag that leaves the table still gliding fires the callback; one that stops under the
    // finger does not.
    if (willDecelerate && m_onDragEnd)
        m_onDragEnd();
}
