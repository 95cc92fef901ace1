#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/ChatListMessageModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QColor>
#include <QMetaObject>
#include <functional>

class QRVBadgeView;
namespace platform {
class TableView;
struct IndexPath;
} // namespace platform

// One row of the chat tab: a round picture, the name, the newest text, its time and the unread
// badge. It follows the later renaming of the row it shows, and of no other.
class ChatListCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "chatListCell";
    static constexpr int kRowHeight = 60;

    explicit ChatListCell(Style style = Style::Default,
        const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier), QWidget* parent = nullptr);
    ~ChatListCell() override;

    static int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath);

    // Fills the cell from the row and follows the row's name and picture from now on.
    void setModel(const ChatListMessageModelPtr& model);
    ChatListMessageModelPtr model() const { return m_model; }

    void setIsShowTopLine(bool show);
    bool isShowTopLine() const { return m_isShowTopLine; }

    // Called after the followed row changed its name or picture (the list reloads that row).
    std::function<void()> cellModelChange;

    QString imageURL;
    QString placeholderImage;
    QString name;
    QString detailMsg;
    QString time;
    qint64 unreadCount = 0;
    QColor nameColor { Palette::kBlack };

    QLabel* headImageView() const { return m_head; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* detailLabel() const { return m_detail; }
    QLabel* timeLabel() const { return m_time; }
    QRVBadgeView* badgeView() const { return m_badge; }

    void layoutSubviews() override;
    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;

private:
    void stopFollowing();
    void followedNameChanged(const QString& value);
    void followedImageChanged(const QString& value);

    ChatListMessageModelPtr m_model;
    QMetaObject::Connection m_nameFollow;
    QMetaObject::Connection m_imageFollow;
    bool m_isShowTopLine = false;
    QLabel* m_head;
    QLabel* m_name;
    QLabel* m_detail;
    QLabel* m_time;
    QRVBadgeView* m_badge;
    QWidget* m_bottomLine;
    QWidget* m_topLine;
};
