/*
 * Shows one day's slots as table rows and lays four labels, one per part of the day, over the left
 * of the rows. Slots arrive through setDataList, before or after the view loads, and are shared
 * objects, so a tap changes the very slot the caller holds. Label frames are counted from the slot
 * types and then shifted by the scroll offset, which is why a reload or a scroll must be followed
 * by placePartLabels.
 */
#include "Controllers/Profile/QRVSelectTimeTableVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/OnlineTimeCell.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/ui/MainScreen.h"

#include <QLabel>

namespace qrv_select_time_detail {

const char* const kPartNames[] = { "凌晨", "上午", "下午", "晚上" };
// The navigation bar and the tab bar above the page.
constexpr int kBarsAbove = 64;

} // namespace qrv_select_time_detail

QRVSelectTimeTableVC::QRVSelectTimeTableVC(int remainHeight, QWidget* parent)
    : platform::ViewController(parent)
    , m_remainHeight(remainHeight)
{
}

void QRVSelectTimeTableVC::setDataList(const QList<std::shared_ptr<OnlineStateModel>>& daySlots)
{
    m_dataList = daySlots;
    // Before viewDidLoad there is no table yet; the slots are just kept, and viewDidLoad does the
    // first reload and placement.
    if (m_tbView) {
        m_tbView->reloadData();
        placePartLabels();
    }
}

// Counts slots per type and stacks the parts in type order, so the frames fit the rows when the
// list is sorted by type. With 2, 3, 0 and 1 slots of types 1 to 4 and 44 per row, the (top,
// height) pairs are (0, 88), (88, 132), (220, 0) and (220, 44).
QList<QPair<int, int>> QRVSelectTimeTableVC::partFrames(const QList<std::shared_ptr<OnlineStateModel>>& daySlots)
{
    int counts[kPartCount] = { 0, 0, 0, 0 };
    // The range check keeps type - 1 inside the four counters.
    for (const std::shared_ptr<OnlineStateModel>& slot : daySlots)
        if (slot && slot->type >= 1 && slot->type <= kPartCount)
            ++counts[slot->type - 1];
    QList<QPair<int, int>> frames;
    int before = 0;
    for (int t = 0; t < kPartCount; ++t) {
        frames.push_back({ kRowHeight * before, kRowHeight * counts[t] });
        before += counts[t];
    }
    return frames;
}

void QRVSelectTimeTableVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    const int w = platform::MainScreen::main().width();
    m_tbView = new platform::TableView(platform::TableView::Style::Plain, view());
    // The max keeps the height from going negative when less than 64 remains; 600 remaining gives
    // a table of 536.
    m_tbView->setGeometry(0, 0, w, std::max(0, m_remainHeight - qrv_select_time_detail::kBarsAbove));
    m_tbView->setBounces(false);
    m_tbView->registerCell(QString::fromLatin1(OnlineTimeCell::kReuseIdentifier), [] { return new OnlineTimeCell; });
    m_tbView->setDataSource(this);
    m_tbView->setDelegate(this);
    for (int t = 0; t < kPartCount; ++t) {
        QLabel* label = plainLabel(m_tbView, QString::fromUtf8(qrv_select_time_detail::kPartNames[t]),
            { .fontSize = 17, .alignment = Qt::AlignCenter });
        fillBackground(label, Palette::kWhite);
        LayerBorder::apply(label, 0.3, Palette::kHairline);
        // Without this the label would take the taps meant for the row beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_partLabels.push_back(label);
    }
    // The labels lie on the rows and scroll with them.
    connect(m_tbView, &platform::TableView::contentOffsetChanged, this, [this] { placePartLabels(); });
    m_tbView->show();
    m_tbView->reloadData();
    placePartLabels();
}

void QRVSelectTimeTableVC::placePartLabels()
{
    if (!m_tbView)
        return;
    const QList<QPair<int, int>> frames = partFrames(m_dataList);
    const int offset = m_tbView->contentOffset().y();
    for (int t = 0; t < kPartCount; ++t) {
        QLabel* label = m_partLabels.value(t);
        if (!label)
            continue;
        // Turns a content position into a widget position: a part starting at 88 stands at 38 once
        // the table is scrolled by 50.
        label->setGeometry(0, frames[t].first - offset, OnlineTimeCell::kLabelColumn, frames[t].second);
        // A part without slots has height 0 and its label is hidden.
        label->setVisible(frames[t].second > 0);
        // Raised on each placement so that cells added later do not cover the label.
        label->raise();
    }
}

// Types count from 1 and the list from 0. Gives null for a type out of range and also before
// viewDidLoad has made the labels.
QLabel* QRVSelectTimeTableVC::partLabel(int type) const
{
    return type >= 1 && type <= kPartCount ? m_partLabels.value(type - 1).data() : nullptr;
}

int QRVSelectTimeTableVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* QRVSelectTimeTableVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<OnlineTimeCell>(indexPath);
    cell->setOnlineModel(m_dataList.value(indexPath.row));
    return cell;
}

int QRVSelectTimeTableVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int QRVSelectTimeTableVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 0;
}

int QRVSelectTimeTableVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

// Flips the choice in the shared slot, then reloads so the cell shows it. A row without a slot
// changes nothing.
void QRVSelectTimeTableVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (const std::shared_ptr<OnlineStateModel> slot = m_dataList.value(indexPath.row))
        slot->is_select = !slot->is_select;
    tableView->reloadData();
    placePartLabels();
}
