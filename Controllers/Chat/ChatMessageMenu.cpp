/*
 * Turns a long press on the chat table into an edit menu and carries out the chosen item on the
 * row that was pressed. Showing the menu stores the row number in m_longPressRow; copy and delete
 * read it back, check it against the current rows and clear it, so one long press leads to at most
 * one action. Both work on the row list owned by ChatHistory, which can change while the menu is
 * open. Delete goes through the kit's store, the history's record, the fading picture and the row
 * list, and reloads the table last.
 */
#include "Controllers/Chat/ChatMessageMenu.h"

#include "Controllers/Chat/ChatHistory.h"
#include "Controllers/Chat/EMChatBaseBubbleView.h"
#include "Controllers/Chat/EMChatViewCell.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/EditMenu.h"
#include "Platform/ui/TableView.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>

ChatMessageMenu::ChatMessageMenu(ChatHistory& history, platform::TableView& tableView, QObject* parent)
    : QObject(parent)
    , m_history(history)
    , m_tableView(tableView)
{
}

void ChatMessageMenu::handleLongPress(const QPoint& atTable)
{
    const QList<ChatRow>& rows = m_history.rows();
    if (rows.isEmpty())
        return;
    const std::optional<platform::IndexPath> index = m_tableView.indexPathForRowAtPoint(atTable);
    if (!index || index->row >= rows.size() || rows[index->row].isTime())
        return;
    showMenuAtRow(index->row);
}

void ChatMessageMenu::showMenuAtRow(int row)
{
    const QList<ChatRow>& rows = m_history.rows();
    if (row < 0 || row >= rows.size() || rows[row].isTime())
        return;
    m_longPressRow = row;
    const MessageModelPtr model = rows[row].model;
    QList<platform::EditMenu::Item> items;
    // The shared menu keeps these handlers after this call returns and may outlast the object, so
    // each one checks the pointer before it acts.
    QPointer<ChatMessageMenu> self(this);
    if (model->type == MessageModel::Text)
        items << platform::EditMenu::Item { LocalizedStrings::text(QStringLiteral("copy")), [self] {
                                               if (self)
                                                   self->copyMenuAction();
                                           } };
    items << platform::EditMenu::Item { LocalizedStrings::text(QStringLiteral("delete")), [self] {
                                           if (self)
                                               self->deleteMenuAction();
                                       } };
    platform::EditMenu* menu = platform::EditMenu::shared();
    menu->setMenuItems(items);
    // The cast gives null when the table has no message cell for the row; the menu then opens
    // without a new target rectangle.
    auto* cell = dynamic_cast<EMChatViewCell*>(
        m_tableView.cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0)));
    if (cell && cell->bubbleView()) {
        QWidget* bubble = cell->bubbleView();
        menu->setTargetRect(bubble->geometry(), bubble->parentWidget());
    }
    menu->setMenuVisible(true);
}

void ChatMessageMenu::copyMenuAction()
{
    const QList<ChatRow>& rows = m_history.rows();
    // Row 0 counts too: after deletions a message can stand there.
    if (m_longPressRow && *m_longPressRow < rows.size() && !rows[*m_longPressRow].isTime())
        platform::setPasteboardString(rows[*m_longPressRow].model->content);
    m_longPressRow.reset();
}

void ChatMessageMenu::deleteMenuAction()
{
    QList<ChatRow>& rows = m_history.rows();
    // The row was checked when the menu opened, but rows may have come or gone since, so the
    // number is tested again.
    if (!m_longPressRow || *m_longPressRow >= rows.size() || rows[*m_longPressRow].isTime()) {
        m_longPressRow.reset();
        return;
    }
    const int row = *m_longPressRow;
    m_longPressRow.reset();
    const MessageModelPtr model = rows[row].model;
    const QString id = model->messageId();
    platform::Services::get<platform::MessagingKit>().removeMessage(m_history.chatter(), id);
    m_history.forgetMessage(id);
    // With rows [time, A, time, B], deleting A at row 1 finds a time row at 2 and at 0, so rows 0
    // and 1 both go. With [time, A, B] the time row stays, because B still stands under it.
    const bool lastOfGroup = row + 1 >= rows.size() || rows[row + 1].isTime();
    const bool timeRowToo = row > 0 && rows[row - 1].isTime() && lastOfGroup;
    // The picture is grabbed from the live table, so this has to happen before the rows are
    // removed and the table reloads.
    fadeOutRows(timeRowToo ? row - 1 : row, row);
    // The higher index goes first, so that row - 1 still points at the time row.
    rows.removeAt(row);
    if (timeRowToo)
        rows.removeAt(row - 1);
    m_tableView.reloadData();
}

void ChatMessageMenu::fadeOutRows(int first, int last)
{
    // The rows leave at once; a picture of them, over where they stood, fades out.
    QRect area;
    // Rows without a cell at the moment add nothing to the area; if none has one, no picture is
    // made.
    for (int row = first; row <= last; ++row)
        if (platform::TableViewCell* cell
            = m_tableView.cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0)))
            area = area.united(QRect(cell->mapTo(&m_tableView, QPoint(0, 0)), cell->size()));
    if (area.isEmpty())
        return;
    auto* picture = new QLabel(&m_tableView);
    picture->setObjectName(QStringLiteral("deletedRowFade"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(m_tableView.grab(area));
    picture->setGeometry(area);
    // The label owns its effect, so deleting the label at the end of the animation frees both.
    auto* opacity = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(opacity);
    picture->show();
    picture->raise();
    platform::Animation::run(
        picture, kFadeMs, [opacity](double t) { opacity->setOpacity(1.0 - t); }, [picture] { picture->deleteLater(); });
}
