#pragma once

#include "Models/Contacts/FriendRequestListModel.h"
#include "Models/Messages/QRVInformationModel.h"
#include "Platform/kits/MessagingTypes.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

// The kinds of rows of the chat tab (`modelType`).
enum class ChatListRowKind : unsigned {
    Conversation = 1,
    FanGroupPlaceholder = 2,
    News = 3,
    FriendRequest = 4,
    SystemMessages = 5,
    QuickConsultations = 6,
};

class ChatListMessageModel;
// Rows are shared by the list, the search and the cells; see ChatListMessageModel::make.
using ChatListMessageModelPtr = std::shared_ptr<ChatListMessageModel>;

// One row of the chat tab. A row's `name` and `imageURL` may change while it is shown (a peer's name
// found after the row was built): each announces its change, and the cell showing the row follows.
class ChatListMessageModel final : public QObject {
    Q_OBJECT
public:
    // A row may be let go on the search worker (its results hold rows too); it is then deleted on the
    // thread it belongs to, as a QObject must be.
    static ChatListMessageModelPtr make();

    QString imageURL() const { return m_imageURL; }
    void setImageURL(const QString& url);
    QString name() const { return m_name; }
    void setName(const QString& name);

    QString placeholderImage; // the name of a picture of the app
    QString detailMsg;
    QString time;
    qint64 unreadCount = 0;
    ChatListRowKind modelType = ChatListRowKind::Conversation;
    std::optional<platform::MessagingConversation> conversation;
    std::optional<QRVInformationModel> informationModel;
    std::optional<FriendRequestListModel> friendRequestModel;
    qint64 timestamp = 0; // milliseconds since 1970; 0 without a time

signals:
    void nameChanged(const QString& name);
    void imageURLChanged(const QString& url);

private:
    ChatListMessageModel() = default;

    QString m_imageURL;
    QString m_name;
};

// A row as the search sees it: its name read on the GUI thread when the search started, so the
// search worker never reads a row that a late answer may be renaming.
struct ChatListSearchItem {
    QString name;
    ChatListMessageModelPtr row;
};
Q_DECLARE_METATYPE(ChatListSearchItem)
