/*
 * Declares a chatroom screen that is both data source and delegate of its own table. Data moves
 * one way: fetchChatroomInfo fills the room and its occupants, reloadDataSource copies the
 * occupants into the displayed list, and refreshScrollView turns that list into tiles.
 */
#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QStringList>
#include <optional>

class ContactView;

// One chatroom of the messaging service: its occupants as a grid of tiles, its id, its description
// and its head count against the room's limit.
class ChatroomDetailViewController final : public platform::ViewController,
                                           public platform::TableViewDataSource,
                                           public platform::TableViewDelegate {
    Q_OBJECT
public:
    // Width and height of a tile, and also the step from one column or row to the next.
    static constexpr int kTileSide = 60;

    explicit ChatroomDetailViewController(const QString& chatroomId, QWidget* parent = nullptr);
    static ChatroomDetailViewController* initWithChatroomId(const QString& chatroomId);

    const platform::MessagingChatroom& chatroom() const { return m_chatroom; }
    const std::optional<QStringList>& occupants() const { return m_occupants; }
    const QStringList& dataSource() const { return m_dataSource; }
    platform::TableView* tableView() const { return m_tableView; }
    QWidget* scrollView();
    QList<ContactView*> tiles() const;

    void fetchChatroomInfo();
    void reloadDataSource();
    // Draws from m_dataSource, so a change to m_occupants shows only after reloadDataSource.
    void refreshScrollView();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    platform::MessagingChatroom m_chatroom;
    // Unset until a fetch succeeds, which keeps "not known yet" apart from a room with no
    // occupants.
    std::optional<QStringList> m_occupants;
    QStringList m_dataSource;
    platform::TableView* m_tableView = nullptr;
    // The cell of row 0, made once in viewDidLoad and kept across table reloads.
    platform::TableViewCell* m_tilesCell = nullptr;
    // Null until scrollView() is first called; go through that method unless it has surely run.
    QWidget* m_scrollView = nullptr;
};
