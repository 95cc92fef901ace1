/*
 * Shows a chatroom as a four-row table: a grid of occupant tiles in row 0, then the id, the
 * description and the head count. The constructor stores the id, viewDidLoad builds the table and
 * starts the fetch, and the answers end in reloadDataSource, which rebuilds the grid and reloads
 * the table. The fetch runs in two steps that share one closing function, so success and failure
 * leave by the same path. The grid widget's height decides the height of row 0, so the two must be
 * refreshed together.
 */
#include "Controllers/Groups/ChatroomDetailViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/ContactView.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QPointer>

namespace chatroom_detail_detail {

QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

} // namespace chatroom_detail_detail

ChatroomDetailViewController::ChatroomDetailViewController(const QString& chatroomId, QWidget* parent)
    : platform::ViewController(parent)
{
    // A table under the bar is inset by the phone so that its rows start below it; here the screen
    // itself starts below the bar.
    setExtendsUnderTopBar(false);
    // Only the id is filled in here; a successful fetch replaces the whole record.
    m_chatroom.chatroomId = chatroomId;
}

ChatroomDetailViewController* ChatroomDetailViewController::initWithChatroomId(const QString& chatroomId)
{
    return new ChatroomDetailViewController(chatroomId);
}

void ChatroomDetailViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::Button* back = groupsBackButton(this, [this] {
        if (platform::NavigationController* nav = navigationController())
            nav->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(back);

    const platform::MainScreen& screen = platform::MainScreen::main();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tilesCell = new platform::TableViewCell(platform::TableViewCell::Style::Default, {}, this);
    m_tilesCell->hide();
    m_tilesCell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // Qt hides a widget when its parent changes, hence the show() that follows; without it the
    // grid would stay invisible inside the cell.
    scrollView()->setParent(m_tilesCell->contentView());
    m_scrollView->show();
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    // Asked for last, when the table and the tile cell are in place to take the answer. Until then
    // the rows are drawn from the id alone.
    fetchChatroomInfo();
}

QWidget* ChatroomDetailViewController::scrollView()
{
    // Created on first use as a child of the screen; viewDidLoad then moves it into the tile cell.
    if (!m_scrollView) {
        m_scrollView = new QWidget(this);
        m_scrollView->setGeometry(10, 10, platform::MainScreen::main().width() - 20, kTileSide);
    }
    return m_scrollView;
}

QList<ContactView*> ChatroomDetailViewController::tiles() const
{
    // The tiles are not kept in a list of their own: the grid's direct children are the record.
    // Before the grid exists the result is empty.
    return m_scrollView ? m_scrollView->findChildren<ContactView*>(Qt::FindDirectChildrenOnly) : QList<ContactView*>();
}

void ChatroomDetailViewController::fetchChatroomInfo()
{
    UIViewControllerHUD::showHudInView(this, this, chatroom_detail_detail::text("loadData"));
    // The kit answers both asynchronously: the occupants are asked for once the room is in, and
    // whatever fails, the grid is rebuilt and the failure shown once.
    const QPointer<ChatroomDetailViewController> self(this);
    // Both callbacks hold a copy of this closure, so it outlives the function. The screen may be
    // gone when an answer arrives, so the QPointer is tested before any member is touched.
    auto finish
        = [self](const std::optional<platform::MessagingChatroom>& room, const std::optional<QStringList>& occupants) {
              if (!self)
                  return;
              // Room and occupants are taken over together or not at all: a room without its
              // occupants counts as a failure and leaves the earlier values standing.
              const bool ok = room && occupants;
              if (ok) {
                  self->m_chatroom = *room;
                  self->setTitle(room->subject);
                  self->m_occupants = *occupants;
              }
              self->reloadDataSource();
              if (!ok)
                  UIViewControllerHUD::showHint(chatroom_detail_detail::text("chatroom.fetchInfoFail"));
          };
    platform::MessagingKit& kit = platform::Services::get<platform::MessagingKit>();
    kit.fetchChatroomInfo(m_chatroom.chatroomId,
        [self, finish](const std::optional<platform::MessagingChatroom>& room,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            // Two empty values make the closing function take its failure branch, so the occupants
            // are not asked for.
            if (error || !room) {
                finish(std::nullopt, std::nullopt);
                return;
            }
            platform::Services::get<platform::MessagingKit>().fetchChatroomOccupants(room->chatroomId,
                [room, finish](
                    const std::optional<QStringList>& occupants, const std::optional<platform::MessagingError>& error) {
                    // An error wins over a list that comes with it. The screen is not tested here
                    // because the closing function does so itself.
                    finish(room, error ? std::nullopt : occupants);
                });
        });
}

void ChatroomDetailViewController::reloadDataSource()
{
    // After a failed fetch this is the list of the last successful one, or an empty list if there
    // was none, so the grid can be rebuilt either way.
    m_dataSource = m_occupants.value_or(QStringList {});
    refreshScrollView();
    UIViewControllerHUD::hideHud(this);
}

void ChatroomDetailViewController::refreshScrollView()
{
    // Deleting a tile takes it out of the grid's children, and tiles() returned a separate list,
    // so the loop is not disturbed by its own deletions.
    qDeleteAll(tiles());
    // The row count is (n + 1) / 5 rounded up. With 4 occupants 5 / 5 gives 1 row; with 5
    // occupants 6 / 5 gives 1 and the remainder adds another, so 2 rows and a height of 120; with
    // none there is still 1 row.
    const qsizetype n = m_dataSource.size();
    // One slot more than there are occupants, and that slot stays empty.
    const int rows = int((n + 1) / 5 + ((n + 1) % 5 != 0 ? 1 : 0));
    const int width = (m_tableView ? m_tableView->width() : platform::MainScreen::main().width()) - 20;
    scrollView()->setGeometry(10, 20, width, rows * kTileSide);
    const QPixmap picture = platform::imageNamed(QString::fromLatin1(GroupsStyle::kMemberPicture));
    for (qsizetype p = 0; p < n; ++p) {
        auto* tile = new ContactView(m_scrollView);
        // Five tiles to a row, filled from the left: tile 7 lands in column 2 of row 1, at x 120
        // and y 60.
        tile->setGeometry(int(p % 5) * kTileSide, int(p / 5) * kTileSide, kTileSide, kTileSide);
        tile->setIndex(p);
        tile->setImage(picture);
        tile->setRemark(m_dataSource[p]);
        tile->show();
    }
    // The table has to ask again for the height of row 0, which follows the grid's new height.
    if (m_tableView)
        m_tableView->reloadData();
}

int ChatroomDetailViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return 4;
}

platform::TableViewCell* ChatroomDetailViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    using chatroom_detail_detail::text;
    // The grid has one cell of its own, handed out at each reload, so it never enters the reuse
    // pool under the identifier below.
    if (indexPath.row == 0)
        return m_tilesCell;
    const QString identifier = QStringLiteral("Cell");
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    // A reused cell may have shown another row, so the accessory and both labels are set each
    // time.
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
    switch (indexPath.row) {
    case 1:
        cell->textLabel()->setText(text("chatroom.id"));
        cell->detailTextLabel()->setText(m_chatroom.chatroomId);
        break;
    case 2:
        cell->textLabel()->setText(text("chatroom.description"));
        cell->detailTextLabel()->setText(m_chatroom.description);
        break;
    default:
        cell->textLabel()->setText(text("chatroom.occupantCount"));
        // Reads "3 / 200" for 3 occupants and a limit of 200. The first number is 0 until a fetch
        // has succeeded.
        cell->detailTextLabel()->setText(
            QStringLiteral("%1 / %2").arg(m_occupants ? m_occupants->size() : 0).arg(m_chatroom.maxOccupantsCount));
        break;
    }
    return cell;
}

int ChatroomDetailViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // The grid starts 20 below the cell's top once refreshed, so the extra 40 leaves 20 above and
    // 20 below: two rows of tiles give 120 + 40 = 160.
    return indexPath.row == 0 ? scrollView()->height() + 40 : 50;
}

bool ChatroomDetailViewController::shouldHighlightRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath)
{
    return indexPath.row != 0;
}

void ChatroomDetailViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // The rows lead nowhere, so the mark is taken off at once.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
