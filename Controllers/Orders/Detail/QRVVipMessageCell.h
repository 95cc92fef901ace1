#pragma once

#include "Models/Orders/MessageAdviceModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QList>
#include <QScrollArea>
#include <QStringList>

// One picture of a message's strip, over the placeholder until it arrives.
class PhotoCollectionCell final : public platform::Button {
    Q_OBJECT
public:
    explicit PhotoCollectionCell(QWidget* parent = nullptr);

    void setImageUrl(const QString& imageUrl);
    const QString& imageUrl() const { return m_imageUrl; }

    QLabel* imageView;

private:
    QString m_imageUrl;
};

// A member message on a video or voice order: the sender with a role badge and the time, the text
// and a strip of its pictures. Only the first message carries the section's title "留言" and its
// green line. A tapped picture goes up the responder chain as "photoResponder" with "imgurl" (the
// message's pictures) and "index" (the tile's IndexPath).
class QRVVipMessageCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVVipMessageCell";
    static constexpr auto kPhotoResponder = "photoResponder";
    static constexpr auto kImgUrlKey = "imgurl";
    static constexpr auto kIndexKey = "index";
    static constexpr int kTileSpacing = 5;

    explicit QRVVipMessageCell(QWidget* parent = nullptr);

    void setIndexPath(const platform::IndexPath& indexPath);
    // Writes a time given with "-" back into the message with "/", as the rows read it.
    void setVipMsgModel(MessageAdviceModel& vipMsgModel);

    // The role badge by sender: "管理员", "医生", "会员", or none.
    static QString roleText(qint64 type);
    // The side of a tile: (screen width − 50) / 4.
    static int tileSide();

    void didSelectItemAtIndex(int index);

    QLabel* messageTitleLab;
    QWidget* lineView;
    QLabel* userHeadView;
    QLabel* userNameLab;
    QWidget* roleBackView;
    QLabel* roleLab;
    QLabel* creatTimesLab;
    QLabel* commentLab;
    QScrollArea* collectionView;
    int titleTop = 0;
    int titleBottom = 0;
    int lineHeight = 0;
    int collectionHeight = 0;
    int noImageSpaceH = 0;
    int noCommentsSpaceH = 0;

    const platform::IndexPath& indexPath() const { return m_indexPath; }
    const QStringList& imgUrls() const { return m_imgUrls; }
    const QList<PhotoCollectionCell*>& tiles() const { return m_tiles; }

private:
    void reloadTiles();
    void layoutRows();

    platform::IndexPath m_indexPath;
    QStringList m_imgUrls;
    QWidget* m_strip = nullptr;
    QList<PhotoCollectionCell*> m_tiles;
};
