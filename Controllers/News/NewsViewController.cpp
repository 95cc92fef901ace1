/*
 * Loads the news channels, lays out the bar and the article pages, and opens a tapped article as a
 * web page that can be shared. The channel list's answer arrives in onRequestFinished and builds
 * the views once; article answers come through sendArticles' own callback to articlesAnswered,
 * which stores them by channel and reloads the pages. Seen times live in the user defaults,
 * written by storeSeen and compared by AccordingRedDot. Sharing uses the title and URL that
 * openArticle stored last.
 */
#include "Controllers/News/NewsViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/News/BYArrow.h"
#include "Controllers/News/BYDeleteBar.h"
#include "Controllers/News/BYDetailsList.h"
#include "Controllers/News/BYListBar.h"
#include "Controllers/News/NewsCollectionViewCell.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/News/ShareWebVc.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Session/AccountTool.h"

namespace news_view_controller_detail {
// Has to equal the number in kPageSize; cellForItem takes a list that is not a multiple of it as
// one whose last page came back short.
constexpr int kArticlesPerPage = 10;
} // namespace news_view_controller_detail

NewsViewController::NewsViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void NewsViewController::viewDidLoad()
{
    setSubViewExternNone();
    BaseViewController::viewDidLoad();
    // Takes title() as it stands now, so the opener has to set it before the view loads.
    setCustomLabP(title());
    backBtn();
    m_titleArray.clear();
    m_cuIndex = 0;
    hideTabbar();
    fillBackground(this, Palette::kWhite);
    getTitleList();
}

void NewsViewController::getTitleList()
{
    // The answer comes back to onRequestFinished under this tag, unlike the article requests,
    // which carry their own callback.
    postWithNoHud(kTitleListTag, endpoint::article::typeList, RecordClass::of<QRVChannelType>(),
        valueKeys(AccountTool::token(), "access_token", kNewsType, "type"));
}

void NewsViewController::requestFromServerWithChannelID(int channelId)
{
    // No publicTime marks a first page; load-more sends the last article's public_at instead.
    sendArticles(QString::fromLatin1(kArticleListTag), channelId, QString());
}

void NewsViewController::sendArticles(const QString& tag, int channelId, const QString& publicTime)
{
    // Each answer belongs to the channel it was asked for, whichever channel shows when it arrives.
    const platform::Retained<NewsViewController> screen(this);
    BaseRequest::shared().execute(endpoint::article::list,
        valueKeys(
            AccountTool::token(), "access_token", channelId, "type_id", kPageSize, "num", publicTime, "public_time"),
        RecordClass::of<ListMod>(),
        [screen, tag, channelId](const BaseInfoPtr&, int status, const std::optional<QString>& msg,
            const std::optional<QJsonObject>&, const std::optional<RecordList>& list) {
            // The answer is dropped if get() no longer yields a screen.
            if (NewsViewController* self = screen.get())
                self->articlesAnswered(tag, channelId, status, msg, list);
        });
}

int NewsViewController::positionOfChannel(int channelId) const
{
    for (int i = 0; i < m_titleArray.size(); ++i)
        if (m_titleArray[i].id == channelId)
            return i;
    // articlesAnswered takes -1 to mean that there is no stored page to write to.
    return -1;
}

void NewsViewController::articlesAnswered(const QString& tag, int channelId, int status,
    const std::optional<QString>& msg, const std::optional<RecordList>& list)
{
    QList<ListMod> articles;
    if (list)
        for (const BaseInfoPtr& record : *list)
            if (const auto article = record_cast<ListMod>(record))
                articles.push_back(*article);
    const int position = positionOfChannel(channelId);
    // The position must also hold in m_bigScourceM before it is used as an index below.
    const bool hasPage = position >= 0 && position < m_bigScourceM.size();
    if (tag == QLatin1String(kArticleListTag)) {
        if (status == 200) {
            m_dataList = articles;
            // A 200 without a list empties m_dataList but leaves the stored page and its no-more
            // mark as they were.
            if (list && hasPage) {
                m_bigScourceM[position] = articles;
                m_noMore.remove(channelId);
            }
        } else {
            showMbHudWithInfo(msg && !msg->isEmpty() ? *msg : QStringLiteral("网络过慢，请稍候重试"));
        }
    } else if (tag == QLatin1String(kMoreTag) && status == 200) {
        if (hasPage) {
            m_bigScourceM[position].append(articles);
            m_dataList = m_bigScourceM[position];
        } else {
            m_dataList.append(articles);
        }
        // An empty answer is what marks the end when the total is an exact multiple of ten: 20
        // articles look like two full pages, so without this mark more would be offered again.
        if (articles.isEmpty()) {
            m_noMore.insert(channelId);
            if (m_tempPage && m_tempPage->refreshFooter())
                m_tempPage->refreshFooter()->endRefreshingWithNoMoreData();
        }
    }
    // Runs for failed requests too, so that the refresh does not stay in progress after an error.
    // m_tempPage is the page whose refresh or load-more block ran last.
    if (m_tempPage) {
        if (m_tempPage->refreshHeader())
            m_tempPage->refreshHeader()->endRefreshing();
        if (m_tempPage->refreshFooter() && m_tempPage->refreshFooter()->isRefreshing())
            m_tempPage->refreshFooter()->endRefreshing();
    }
    // Comes last, so that pages rebuilt by cellForItem see the updated lists and m_noMore.
    if (m_collectionView)
        m_collectionView->reloadData();
}

void NewsViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    // An existing bar means the content is already built; another answer would otherwise create a
    // second set of views.
    if (tag != QLatin1String(kTitleListTag) || status != 200 || m_listBar)
        return;
    QList<QRVChannelType> channels;
    if (dataList)
        for (const BaseInfoPtr& record : *dataList)
            if (const auto channel = record_cast<QRVChannelType>(record))
                channels.push_back(*channel);
    m_titleArray = channels;
    makeContent(channels);
}

void NewsViewController::makeContent(const QList<QRVChannelType>& channels)
{
    const QSize screen = platform::MainScreen::main().bounds();
    m_bigScourceM.clear();
    QStringList names;
    QStringList ids;
    for (const QRVChannelType& channel : channels) {
        // One empty page per channel, in channel order, so that the result of positionOfChannel
        // also indexes m_bigScourceM.
        m_bigScourceM.push_back({});
        names << channel.name;
        ids << QString::number(channel.id);
    }

    m_detailsList = new BYDetailsList(this);
    // Parked just above the screen: with a screen height of 667 it sits at y = 44 - 667 = -623 and
    // is 623 high, so its bottom edge is at 0.
    m_detailsList->setGeometry(0, kBarHeight - screen.height(), screen.width(), screen.height() - kBarHeight);
    m_detailsList->setListAll({ names });
    m_detailsList->longPressedBlock = [this] {
        if (m_deleteBar)
            m_deleteBar->sortBtnClick(m_deleteBar->sortBtn());
    };
    m_detailsList->opertionFromItemBlock = [this](int operation, const QString& name, int index) {
        if (m_listBar)
            m_listBar->operationFromBlock(operation, name, index);
    };
    m_detailsList->show();

    m_listBar = new BYListBar(this);
    m_listBar->setGeometry(0, 0, screen.width(), kBarHeight);
    m_listBar->setVisibleItemList(names);
    m_listBar->setVisibleIndexM(ids);
    m_listBar->setArrowChange([this] {
        if (m_arrow && m_arrow->arrowBtnClick)
            m_arrow->arrowBtnClick();
    });

    // first() must not be called on an empty list, so the id is 0 when there are no channels.
    m_curChannelID = channels.isEmpty() ? 0 : channels.first().id;
    requestFromServerWithChannelID(m_curChannelID);

    m_listBar->setListBarItemClickBlock(
        [this](const QString& title, int index, int channelId) { channelChosen(title, index, channelId); });
    m_listBar->show();
    auto* hairline = new QWidget(this);
    hairline->setGeometry(0, kBarHeight, screen.width(), 1);
    fillBackground(hairline, NewsStyle::kHairline);
    hairline->show();

    // itemClickHiddenRedDot returns at once without a bar, so this has to come after m_listBar is
    // set up.
    AccordingRedDot(m_titleArray);

    m_deleteBar = new BYDeleteBar(this);
    m_deleteBar->setGeometry(m_listBar->geometry());

    m_collectionView = new platform::PagedCollectionView(this);
    m_collectionView->setGeometry(0, kBarHeight, screen.width(), screen.height() - 108);
    m_collectionView->registerClass(
        QString::fromLatin1(NewsCollectionViewCell::kReuseIdentifier), [] { return new NewsCollectionViewCell; });
    m_collectionView->setDataSource(this);
    // An item is as large as the view itself, so one page fills it and the offset divided by the
    // width gives the page number.
    m_collectionView->setItemSize(QSize(screen.width(), screen.height() - 108));
    connect(m_collectionView, &platform::PagedCollectionView::didEndDecelerating, this,
        &NewsViewController::scrollViewDidEndDecelerating);
    m_collectionView->show();
    // Puts the pages beneath their siblings, so that the hairline, which overlaps their top row,
    // stays visible.
    m_collectionView->lower();
}

void NewsViewController::channelChosen(const QString& title, int index, int channelId)
{
    if (m_detailsList)
        m_detailsList->itemRespondFromListBarClickWithItemName(title);
    m_cuIndex = index;
    m_curChannelID = channelId;
    requestFromServerWithChannelID(channelId);
    itemClickHiddenRedDot(index);
    storeSeen(channelId);
    // At a width of 375, index 2 lies at x = 750; scrollViewDidEndDecelerating does the reverse
    // division.
    if (m_collectionView)
        m_collectionView->setContentOffset(QPoint(index * m_collectionView->width(), 0));
}

void NewsViewController::storeSeen(int channelId)
{
    platform::UserDefaults& defaults = platform::Services::defaults();
    for (const QRVChannelType& channel : m_titleArray) {
        if (channel.id != channelId)
            continue;
        const QString key = QString::number(channel.id);
        // The time sits in a map under the same key as the entry itself: channel 7 stores { "7":
        // time } under "7". AccordingRedDot reads that shape, so the two have to change together.
        defaults.setObject(key, QVariantMap { { key, channel.last_public_time } });
        defaults.synchronize();
    }
}

void NewsViewController::scrollViewDidEndDecelerating()
{
    // The width test also guards the division below against zero.
    if (!m_collectionView || m_collectionView->width() <= 0 || !m_listBar)
        return;
    const int page = m_collectionView->contentOffset().x() / m_collectionView->width();
    m_listBar->itemClickByScrollerWithIndex(page);
    m_cuIndex = page;
    // value() gives an empty string for a page past the end, which toInt() turns into 0.
    m_curChannelID = m_listBar->visibleIndexM().value(page).toInt();
}

void NewsViewController::AccordingRedDot(const QList<QRVChannelType>& channels)
{
    const platform::UserDefaults& defaults = platform::Services::defaults();
    for (int i = 0; i < channels.size(); ++i) {
        const QString key = QString::number(channels[i].id);
        const QVariant stored = defaults.objectForKey(key);
        // A channel with no stored time keeps its dot.
        if (!stored.isValid())
            continue;
        // Tests for equality, not order: a last_public_time that differs from the stored one in
        // either direction leaves the dot on.
        if (stored.toMap().value(key).toString() == channels[i].last_public_time)
            itemClickHiddenRedDot(i);
    }
}

void NewsViewController::itemClickHiddenRedDot(int index)
{
    if (!m_listBar)
        return;
    // value() gives a null button for an index outside the list, where operator[] would not be
    // allowed.
    const QList<platform::Button*>& buttons = m_listBar->btnLists();
    if (QWidget* dot = BYListBar::dotOf(buttons.value(index)))
        dot->hide();
    // The first button's dot is hidden on each call, whatever index was passed.
    if (QWidget* dot = BYListBar::dotOf(buttons.value(0)))
        dot->hide();
}

void NewsViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // makeContent loads the first channel without going through channelChosen, so its seen time is
    // stored here as the screen goes away.
    if (!m_titleArray.isEmpty())
        storeSeen(m_titleArray.first().id);
}

int NewsViewController::numberOfItems(platform::PagedCollectionView*)
{
    // Before makeContent has run there is no channel list, and so there are no pages.
    return m_detailsList ? int(m_detailsList->topView().size()) : 0;
}

QWidget* NewsViewController::cellForItem(platform::PagedCollectionView* view, int item)
{
    namespace d = news_view_controller_detail;
    // The cast holds because makeContent registers this identifier with a factory that makes
    // exactly this class.
    auto* page = static_cast<NewsCollectionViewCell*>(
        view->dequeueReusableCell(QString::fromLatin1(NewsCollectionViewCell::kReuseIdentifier), item));
    const QList<ListMod> articles = m_bigScourceM.value(item);
    const int channelId = m_titleArray.value(item).id;
    page->setDataList(articles);
    // Pages are reused, so each block is set anew; one left from an earlier item would act on
    // another channel.
    page->setBlock([this, item](int row) { openArticle(item, row); });
    QPointer<NewsCollectionViewCell> pagePointer(page);
    page->setRefreshBlock([this, pagePointer, channelId](platform::TableView*) {
        m_tempPage = pagePointer;
        requestFromServerWithChannelID(channelId);
    });
    // The footer follows this channel's own list.
    const qsizetype count = articles.size();
    // A full last page hints at more: 10 or 20 articles give 2, 13 give 0, and 20 also give 0 once
    // an empty load-more has put the channel in m_noMore.
    if (count != 0 && count % d::kArticlesPerPage == 0 && !m_noMore.contains(channelId))
        page->setPageCount(2);
    else
        page->setPageCount(0);
    // Captured by value below, so the starting point for load-more moves on only when the page is
    // configured again after new articles arrive.
    const QString anchor = articles.isEmpty() ? QString() : articles.last().public_at;
    page->setUpRefreshBlock([this, pagePointer, channelId, anchor](platform::TableView*) {
        m_tempPage = pagePointer;
        sendArticles(QString::fromLatin1(kMoreTag), channelId, anchor);
    });
    return page;
}

void NewsViewController::openArticle(int page, int row)
{
    // The list may have been replaced by a shorter one since the row was drawn, so both indexes
    // are checked before use.
    if (page < 0 || page >= m_bigScourceM.size() || row < 0 || row >= m_bigScourceM[page].size())
        return;
    const ListMod article = m_bigScourceM[page][row];
    auto* web = new ShareWebVc;
    web->setTitle(title());
    web->setWebUrlString(
        quordoctorApi::getServerApi(endpoint::preview::article::detailsPrefix + QString::number(article.id)));
    // Kept for getShareConten, because the share button is tapped later, on the web page.
    m_urlStr = web->webUrlString();
    m_titleStr = article.title;
    QPointer<NewsViewController> weakSelf(this);
    web->setShareMyBlock([weakSelf] {
        if (weakSelf)
            weakSelf->addSheetView();
    });
    // The page has no parent, so without a navigation controller to take it, it is deleted here.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(web, true);
    else
        delete web;
}

void NewsViewController::addSheetView()
{
    m_sheet = CustomActionSheet::showPageShare(this);
}

QString NewsViewController::getShareConten() const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the title stays as
    // text; chained calls would replace it with the URL.
    return QStringLiteral("%1\n%2").arg(m_titleStr, m_urlStr);
}

void NewsViewController::choseAtIndex(int index)
{
    // The sheet's indexes are matched to PageShare's constants; an index outside them does
    // nothing.
    switch (index) {
    case PageShare::WeChatSession:
        sendFriendsContent();
        break;
    case PageShare::WeChatTimeline:
        sendCircleContent();
        break;
    case PageShare::Sms:
        sendSMSContent();
        break;
    case PageShare::QQ:
        QQ();
        break;
    case PageShare::QZone:
        QQKJ();
        break;
    default:
        break;
    }
}

void NewsViewController::sendFriendsContent()
{
    PageShare::sendWeChat(false, getShareConten(), [this](const QString& text) { showSVP(text); });
}

void NewsViewController::sendCircleContent()
{
    PageShare::sendWeChat(true, getShareConten(), [this](const QString& text) { showSVP(text); });
}

void NewsViewController::sendSMSContent()
{
    // The callback may run after this screen is destroyed, so it holds a QPointer and tests it.
    const QPointer<NewsViewController> self(this);
    PageShare::sendSms(getShareConten(), [self](const QString& text) {
        if (self)
            self->showSVP(text);
    });
}

void NewsViewController::QQ()
{
    handleSendResult(PageShare::sendQQ(getShareConten()));
}

void NewsViewController::QQKJ()
{
    handleSendResult(PageShare::sendQZone(getShareConten(), m_urlStr));
}

void NewsViewController::handleSendResult(int sendResult)
{
    // An empty message means there is nothing to tell the user.
    const QString text = PageShare::qqResultMessage(sendResult);
    if (!text.isEmpty())
        showSVP(text);
}

void NewsViewController::showSVP(const QString& text)
{
    namespace d = news_view_controller_detail;
    // The HUD is a shared service, so its colours are set before each message rather than taken as
    // they are.
    platform::StatusHud& hud = platform::Services::statusHud();
    hud.setBackgroundColor(Palette::kDark);
    hud.setForegroundColor(Palette::kWhite);
    hud.showInfo(text, platform::StatusHud::Mask::Black);
}
