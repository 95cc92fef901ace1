#pragma once

#include "Controllers/Groups/ContactView.h"
#include "Controllers/Groups/EMChooseViewController.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

namespace platform {
class Button;
class LongPressGestureRecognizer;
} // namespace platform

// One group of the messaging service: its members as tiles with an add button, its id and head
// count, its settings, subject and black list, and the buttons that clear its messages and dissolve
// or leave it. The owner may also remove and block members with a long press on their tiles.
class ChatGroupDetailViewController final : public platform::ViewController,
                                            public platform::TableViewDataSource,
                                            public platform::TableViewDelegate,
                                            public EMChooseViewDelegate,
                                            public platform::ChatManagerDelegate {
    Q_OBJECT
public:
    static constexpr int kTileSide = 60;
    static constexpr int kFooterHeight = 160;

    explicit ChatGroupDetailViewController(const platform::MessagingGroup& group, QWidget* parent = nullptr);
    // The group of that id among the user's groups, or a group known only by the id.
    static ChatGroupDetailViewController* initWithGroupId(const QString& groupId);
    ~ChatGroupDetailViewController() override;

    int occupantType() const { return m_occupantType; }
    const platform::MessagingGroup& chatGroup() const { return m_chatGroup; }
    const QStringList& dataSource() const { return m_dataSource; }
    platform::TableView* tableView() const { return m_tableView; }
    QWidget* scrollView();
    platform::Button* addButton();
    QWidget* footerView();
    platform::Button* clearButton() const { return m_clearButton; }
    platform::Button* exitButton() const { return m_exitButton; }
    platform::Button* dissolveButton() const { return m_dissolveButton; }
    platform::LongPressGestureRecognizer* longPress() const { return m_longPress; }
    ContactView* selectedContact() const { return m_selectedContact; }
    QList<ContactView*> tiles() const;

    void fetchGroupInfo();
    void reloadDataSource();
    void refreshScrollView();
    void refreshFooterView();
    void addContact();
    void clearAction();
    void dissolveAction();
    void exitAction();
    void groupBansChanged();

    void didFinishSelectedSources(EMChooseViewController* controller, const QVariantList& sources) override;
    void didIgnoreGroupPushNotification(
        const QStringList& ignored, const std::optional<platform::MessagingError>& error) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void longPressed();
    void removeOccupant(qint64 index);
    void blockOccupant(const QString& username);
    // The returned group after a removal or block: the user leaves the tiles.
    void occupantGone(const platform::MessagingGroup& group, const QString& username);
    void finishGroupAction(bool destroy);

    int m_occupantType = 1;
    platform::MessagingGroup m_chatGroup;
    QStringList m_dataSource;
    platform::TableView* m_tableView = nullptr;
    platform::TableViewCell* m_tilesCell = nullptr;
    QWidget* m_scrollView = nullptr;
    platform::Button* m_addButton = nullptr;
    QWidget* m_footerView = nullptr;
    platform::Button* m_clearButton = nullptr;
    platform::Button* m_exitButton = nullptr;
    platform::Button* m_dissolveButton = nullptr;
    platform::LongPressGestureRecognizer* m_longPress = nullptr;
    QPointer<ContactView> m_selectedContact;
};
