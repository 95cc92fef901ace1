/*
 * Drives a searchable list whose records and grouping come from a subclass. viewDidLoad() builds
 * the views and sends the first request, and each change of the search text sends another through
 * send(). The answer to the latest request goes to onRequestFinished(), where regroup() updates
 * the subclass's records before the table and the index are refreshed. The constructor calls none
 * of the subclass's hooks, since a subclass is not yet built at that point.
 */
#include "Controllers/Orders/Referral/PinyinListVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Orders/Referral/ReferralParts.h"
#include "Controllers/Utils/Builder.h"
#include "Network/BaseRequest.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"

namespace {
constexpr int kBarTop = 64;
// The table starts 44 below the top of the search bar.
constexpr int kTableTop = 108;
} // namespace

PinyinListVC::PinyinListVC(const Texts& texts, QWidget* parent)
    : BaseViewController(parent)
    , m_texts(texts)
{
}

void PinyinListVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    fillBackground(this, ReferralParts::kBackground);
    backBtn();
    hideTabbar();
    hideKeyboardByTapGesture();
    setCustomLabP(QString::fromUtf8(m_texts.title));

    const int w = ReferralParts::screenWidth();
    const int h = platform::MainScreen::main().height();
    m_searchBar = QRVSearchBar::searchBarWithSearchImageName(
        QStringLiteral("search_green"), QString::fromUtf8(m_texts.placeholder), QPoint(0, kBarTop), this);
    m_searchBar->setDelegate(this);
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, kTableTop, w, h - kTableTop);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(ReferralParts::kBackground);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_sectionIndex = new platform::SectionIndexView(m_tableView);
    m_sectionIndex->setColor(kIndexColor);
    m_sectionIndex->setBackgroundColor(Qt::transparent);
    m_sectionIndex->setTrackingBackgroundColor(Qt::transparent);

    // The HUD is put up after the request goes out, which relies on the answer coming later: one
    // handled inside send() would find no HUD to hide.
    send(firstName());
    if (QWidget* window = platform::OverlayHost::window()) {
        m_windowHud = platform::ProgressHud::showHUDAddedTo(window, true);
        m_windowHud->setLabelText(QString::fromUtf8(kLoadingText));
        m_windowHud->setLabelFont(AppStyle::systemFont(17));
        m_windowHud->setMinSize(QSize(45, 20));
        m_windowHud->setMargin(15);
        m_windowHud->setDimBackground(false);
    }
}

void PinyinListVC::search(const QString& text)
{
    send(text);
}

void PinyinListVC::searchBarTextDidChange(QRVSearchBar*, const QString& text)
{
    search(text);
}

void PinyinListVC::searchBarCancelButtonClicked(QRVSearchBar*)
{
    // Cancelling asks again with an empty name, not with a missing one.
    search(QStringLiteral(""));
}

void PinyinListVC::send(const std::optional<QString>& name)
{
    // Each request takes the next number. If "a" goes out as 4 and "ab" as 5, m_sent is 5, and the
    // answer to 4 is dropped even when it arrives last.
    const quint64 number = ++m_sent;
    const RequestParams params = paramsFor(name);
    const QString tag = QString::fromUtf8(m_texts.tag);
    const platform::Retained<PinyinListVC> screen(this);
    // The base's request road without a HUD, with the request's number kept beside it.
    BaseRequest::shared().execute(m_texts.path, params, recordClass(),
        [screen, number, tag](const BaseInfoPtr& result, int status, const std::optional<QString>& msg,
            const std::optional<QJsonObject>& answer, const std::optional<RecordList>& list) {
            PinyinListVC* self = screen.get();
            if (!self)
                return;
            // An outdated answer still takes the HUD down but leaves the list and the index as
            // they are.
            if (number != self->m_sent) {
                if (self->m_windowHud)
                    self->m_windowHud->hide(true);
                return;
            }
            self->onRequestFinished(tag, result, status, msg, answer, list);
        });
}

void PinyinListVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(m_texts.tag))
        return;
    // Any other status keeps the former groups and letters, and the refresh below shows them
    // again. Regrouping has to come before reloadData(), because the table's callbacks read the
    // regrouped records.
    if (status == 200)
        m_pyDataSource = regroup(response, dataList);
    // The views are held by QPointer, which is null before viewDidLoad() and again once the view
    // is destroyed.
    if (m_tableView)
        m_tableView->reloadData();
    if (m_sectionIndex)
        m_sectionIndex->setTitles(m_pyDataSource);
    if (m_windowHud)
        m_windowHud->hide(true);
}

int PinyinListVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

void PinyinListVC::scrollViewDidEndDragging(platform::TableView*, bool)
{
    endEditing();
}
