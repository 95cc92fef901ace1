/*
 * Shows one gift request as a grouped table of five titled sections, read straight from the public
 * model. The model must be filled before the page is shown, since nothing here reloads the table
 * later. Rows come in two kinds: pairAt decides whether a row has a left and a right text, and
 * rows it declines take their single text from textAt. Row counts, pairAt and textAt therefore
 * have to agree on the meaning of every section and row.
 */
#include "Controllers/Gift/GiftDetailInfoVC.h"

#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/LRCell.h"
#include "Platform/ui/MainScreen.h"

GiftDetailInfoVC::GiftDetailInfoVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void GiftDetailInfoVC::setHeaderAry(const QStringList& titles)
{
    // Titles set before the page loads win over the defaults that viewDidLoad passes in.
    if (m_headerAry.isEmpty())
        m_headerAry = titles;
}

void GiftDetailInfoVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    backBtn();
    setCustomLabP(QStringLiteral("查看详情"));
    setSubViewExternNone();
    // The order must match the Section enum, because a title is looked up by its section number.
    setHeaderAry({ QStringLiteral("收货人姓名"), QStringLiteral("收货人联系电话"), QStringLiteral("收货地址"),
        QStringLiteral("擅长领域"), QStringLiteral("物流详情") });
    const QSize screen = platform::MainScreen::main().bounds();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_baseTable->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_baseTable->setBackgroundColor(GiftStyle::kBackground);
    // Both kinds of cell are registered before the table gets its data source, as
    // cellForRowAtIndexPath dequeues either one.
    m_baseTable->registerCell(QString::fromLatin1(LRCell::kReuseIdentifier), [] { return new LRCell; });
    m_baseTable->registerCell(QString::fromLatin1(OneLabelCell::kReuseIdentifier), [] { return new OneLabelCell; });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
}

int GiftDetailInfoVC::numberOfSectionsInTableView(platform::TableView*)
{
    // The titles drive the number of sections, so a shorter list would hide the last ones.
    return int(m_headerAry.size());
}

int GiftDetailInfoVC::numberOfRowsInSection(platform::TableView*, int section)
{
    switch (section) {
    case kAddress:
        // Rows 0 to 2 are province, city and district, row 3 the street address and row 4 the
        // code.
        return 5;
    case kCourier:
        return 2;
    default:
        return 1;
    }
}

std::optional<std::pair<QString, QString>> GiftDetailInfoVC::pairAt(const platform::IndexPath& indexPath) const
{
    const DocGiftGetModel& m = docGiftGetModel;
    // Address rows 3 and 4 fall through to nullopt and become one-text rows.
    if (indexPath.section == kAddress && indexPath.row <= 2) {
        const std::pair<QString, QString> rows[] = { { QStringLiteral("省"), m.province },
            { QStringLiteral("市"), m.city }, { QStringLiteral("区"), m.district } };
        return rows[indexPath.row];
    }
    if (indexPath.section == kCourier)
        return indexPath.row == 0 ? std::pair(QStringLiteral("快递公司"), m.express_name)
                                  : std::pair(QStringLiteral("快递单号"), m.express_number);
    return std::nullopt;
}

QString GiftDetailInfoVC::textAt(const platform::IndexPath& indexPath) const
{
    const DocGiftGetModel& m = docGiftGetModel;
    switch (indexPath.section) {
    case kName:
        return m.name;
    case kMobile:
        return m.mobile;
    case kAddress:
        // Rows 0 to 2 never get here from cellForRowAtIndexPath, since pairAt has already taken
        // them.
        return indexPath.row == 3 ? m.address : m.code;
    case kGoodAt:
        return m.descriptions;
    default:
        return {};
    }
}

platform::TableViewCell* GiftDetailInfoVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Asking pairAt first picks the cell class; the courier section never reaches textAt this way.
    if (const auto pair = pairAt(indexPath)) {
        auto* cell = tableView->dequeue<LRCell>(indexPath);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->Llab->setText(pair->first);
        cell->Rlab->setText(pair->second);
        return cell;
    }
    auto* cell = tableView->dequeue<OneLabelCell>(indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->setTitle(textAt(indexPath));
    return cell;
}

int GiftDetailInfoVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.section != kGoodAt)
        return kRowHeight;
    // The good-at row shows its whole text.
    if (!m_template) {
        // Made on first use and kept for later measurements; as a hidden child of the page it is
        // deleted with it.
        m_template = new OneLabelCell(this);
        m_template->hide();
    }
    // The same text that textAt gives the visible cell, so the measured height fits the row.
    m_template->setTitle(docGiftGetModel.descriptions);
    return m_template->height();
}

int GiftDetailInfoVC::heightForHeaderInSection(platform::TableView*, int)
{
    return kHeaderHeight;
}

int GiftDetailInfoVC::heightForFooterInSection(platform::TableView*, int)
{
    // The phone's least footer (0.01) is no height at all in whole points.
    return 0;
}

QWidget* GiftDetailInfoVC::viewForHeaderInSection(platform::TableView*, int section)
{
    const int w = platform::MainScreen::main().width();
    auto* header = new QWidget;
    header->resize(w, kHeaderHeight);
    // value() yields an empty title instead of failing when the section is out of range.
    plainLabel(header, m_headerAry.value(section), GiftStyle::kSectionHeader, QRect(10, 0, w - 20, kHeaderHeight));
    return header;
}
