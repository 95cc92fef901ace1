/*
 * Declares a screen that answers to three sides: the base class delivers the channel list, the
 * paged view asks it for pages, and the share sheet reports the chosen index. Its state is open to
 * reading through the getters, while the private methods do the building and storing. The view
 * pointers are null until the channel list has arrived, so users of those getters have to test
 * them.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/News/BYArrow.h"
#include "Controllers/News/BYDeleteBar.h"
#include "Controllers/News/BYDetailsList.h"
#include "Controllers/News/BYListBar.h"
#include "Controllers/News/NewsCollectionViewCell.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Models/Messages/ListMod.h"
#include "Models/Messages/QRVChannelType.h"
#include "Platform/ui/PagedCollectionView.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

// The news: a bar of channels with red dots on those with news not yet seen, one swiped page of
// articles per channel with pull-down refresh and load-more, read marks, and an article page whose
// share button offers WeChat friends, moments, SMS, QQ and QZone. The opener sets the title.
class NewsViewController final : public BaseViewController,
                                 public platform::PagedCollectionViewDataSource,
                                 public CustomActionSheetDelegate {
    Q_OBJECT
public:
    // The article tags are compared in articlesAnswered to tell a first page, which replaces the
    // channel's list, from a load-more, which is appended.
    static constexpr auto kTitleListTag = "getTitleList";
    static constexpr auto kArticleListTag = "getArticleList";
    static constexpr auto kMoreTag = "getUPreFresh";
    // Sent as text in the request; kArticlesPerPage in the .cpp holds the same number for
    // arithmetic, and the two have to change together.
    static constexpr auto kPageSize = "10";
    static constexpr int kNewsType = 2;
    static constexpr int kBarHeight = 44;

    explicit NewsViewController(QWidget* parent = nullptr);

    const QList<QRVChannelType>& titleArray() const { return m_titleArray; }
    const QList<QList<ListMod>>& bigScourceM() const { return m_bigScourceM; }
    const QList<ListMod>& dataList() const { return m_dataList; }
    int cuIndex() const { return m_cuIndex; }
    int curChannelID() const { return m_curChannelID; }
    BYListBar* listBar() const { return m_listBar; }
    BYDetailsList* detailsList() const { return m_detailsList; }
    BYDeleteBar* deleteBar() const { return m_deleteBar; }
    platform::PagedCollectionView* collectionView() const { return m_collectionView; }
    QString urlStr() const { return m_urlStr; }
    QString titleStr() const { return m_titleStr; }
    CustomActionSheet* sheet() const { return m_sheet; }

    void getTitleList();
    void requestFromServerWithChannelID(int channelId);
    void AccordingRedDot(const QList<QRVChannelType>& channels);
    void itemClickHiddenRedDot(int index);
    void scrollViewDidEndDecelerating();
    void openArticle(int page, int row);

    void addSheetView();
    void choseAtIndex(int index) override;
    void sendFriendsContent();
    void sendCircleContent();
    void sendSMSContent();
    void QQ();
    void QQKJ();
    void handleSendResult(int sendResult);
    QString getShareConten() const;
    void showSVP(const QString& text);

    // Acts on the channel list alone; article answers go to articlesAnswered instead.
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfItems(platform::PagedCollectionView* view) override;
    QWidget* cellForItem(platform::PagedCollectionView* view, int item) override;

protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void makeContent(const QList<QRVChannelType>& channels);
    void channelChosen(const QString& title, int index, int channelId);
    void storeSeen(int channelId);
    int positionOfChannel(int channelId) const;
    void sendArticles(const QString& tag, int channelId, const QString& publicTime);
    void articlesAnswered(const QString& tag, int channelId, int status, const std::optional<QString>& msg,
        const std::optional<RecordList>& list);

    // Runs parallel to m_bigScourceM: position i in both is the same channel. makeContent sizes
    // one from the other.
    QList<QRVChannelType> m_titleArray;
    QList<QList<ListMod>> m_bigScourceM;
    // The list from the latest successful answer, whichever channel it was for; the pages are
    // filled from m_bigScourceM, not from this.
    QList<ListMod> m_dataList;
    // Channels whose last load-more found nothing further, until their first page loads again.
    QSet<int> m_noMore;
    int m_cuIndex = 0;
    int m_curChannelID = 0;
    // The views are children of this screen, which deletes them; the QPointers only watch and turn
    // null when a view goes.
    QPointer<BYListBar> m_listBar;
    QPointer<BYDetailsList> m_detailsList;
    QPointer<BYDeleteBar> m_deleteBar;
    QPointer<BYArrow> m_arrow;
    QPointer<platform::PagedCollectionView> m_collectionView;
    // Set when a page's refresh or load-more block runs, so that articlesAnswered knows whose
    // header and footer to end.
    QPointer<NewsCollectionViewCell> m_tempPage;
    QString m_urlStr;
    QString m_titleStr;
    QPointer<CustomActionSheet> m_sheet;
};
