/*
 * Lists the categories as one-row sections and turns the chosen one into a list of medicines for
 * the delegate. A tap and the first layout pass both end in selectCategory, which builds the list
 * from the medicine map, tells the delegate, records the path and reloads so that the cells redraw
 * their highlight from it. The categories and the map therefore have to be set before a selection
 * is made.
 */
#include "Controllers/Consultation/DockTable.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/MedicineStyle.h"

#include <QLabel>
#include <algorithm>

namespace MS = MedicineStyle;
using platform::IndexPath;
using platform::TableView;

namespace {

constexpr int kIndicatorWidth = 3;
constexpr int kNameMargin = 8;
constexpr int kDockFirstHeader = 10;
constexpr int kThinHeader = 0; // 0.01 on the phone: no visible gap

} // namespace

CTDockCell::CTDockCell()
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setSelectionStyle(SelectionStyle::None);
    m_contentLab = plainLabel(contentView(), QString(), MS::kCategory);
    m_showView = new QWidget(contentView());
    fillBackground(m_showView, AppStyle::kGreen);
    m_showView->hide();
    m_lineView = new QWidget(contentView());
    fillBackground(m_lineView, MS::kHairline);
}

void CTDockCell::setClassMod(const TypeListMod& category)
{
    m_contentLab->setText(category.name);
}

void CTDockCell::setChosen(bool chosen)
{
    setTextColor(m_contentLab, chosen ? AppStyle::kGreen : Palette::kBlack);
    m_showView->setVisible(chosen);
}

int CTDockCell::fittedHeight(int width) const
{
    // The width matches the label's in layoutSubviews, so the text is measured as it will wrap: a
    // column of 100 leaves 84. A text 20 high gives the minimum of 50, one 44 high gives 64.
    const int text = wrappedTextHeight(m_contentLab->font(), m_contentLab->text(), width - 2 * kNameMargin);
    return std::max(kMinimumHeight, text + 20);
}

void CTDockCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QSize size = contentView()->size();
    m_contentLab->setGeometry(kNameMargin, 0, size.width() - 2 * kNameMargin, size.height());
    m_showView->setGeometry(0, 0, kIndicatorWidth, size.height());
    m_lineView->setGeometry(size.width() - 1, 0, 1, size.height());
}

class DockTable::Source final : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    explicit Source(DockTable& table)
        : t(table)
    {
    }
    int numberOfSectionsInTableView(TableView*) override { return int(t.m_dockArray.size()); }
    int numberOfRowsInSection(TableView*, int) override { return 1; }
    platform::TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        auto* cell = tableView->dequeue<CTDockCell>(QString::fromLatin1(CTDockCell::kIdentifier), indexPath);
        cell->setClassMod(*t.m_dockArray[indexPath.section]);
        cell->setChosen(t.m_path && t.m_path->section == indexPath.section);
        return cell;
    }
    int heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        return t.m_heights.heightForIndexPath(indexPath, [&] {
            // The hidden template measures the name, so no row cell has to be made for it.
            t.m_template->setClassMod(*t.m_dockArray[indexPath.section]);
            return t.m_template->fittedHeight(tableView->width());
        });
    }
    int heightForHeaderInSection(TableView*, int section) override
    {
        return section == 0 ? kDockFirstHeader : kThinHeader;
    }
    int heightForFooterInSection(TableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override { t.selectCategory(indexPath); }

    DockTable& t;
};

DockTable::DockTable(QWidget* parent)
    : platform::TableView(Style::Grouped, parent)
    , m_source(std::make_unique<Source>(*this))
    , m_template(new CTDockCell)
{
    // The table becomes the template's Qt parent and deletes it.
    m_template->setParent(this);
    m_template->hide();
    setObjectName(QStringLiteral("DockTable"));
    setBackgroundColor(AppStyle::kBackground);
    setSeparatorStyle(SeparatorStyle::SingleLine);
    registerCell(QString::fromLatin1(CTDockCell::kIdentifier), [] { return new CTDockCell; });
    setDataSource(m_source.get());
    setDelegate(m_source.get());
}

DockTable::~DockTable()
{
    // m_source is destroyed before the base table, which must not be left pointing at it.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void DockTable::setDockArray(CategoryList categories)
{
    m_dockArray = std::move(categories);
    // Heights are kept by index path, so new categories would otherwise take those of the old ones
    // in the same places.
    m_heights.invalidate();
}

void DockTable::layoutIfNeeded()
{
    // An empty list leaves m_is false, so a later pass can still select; it would also give
    // std::clamp an upper bound of -1, below its lower one.
    if (m_is || m_dockArray.isEmpty())
        return;
    // An index left from a longer list falls back to the last category: 7 with three categories
    // becomes 2.
    selectCategory(IndexPath::indexPathForRow(0, std::clamp(m_selectedIndex, 0, int(m_dockArray.size()) - 1)));
    m_is = true;
}

MedicineList DockTable::medicinesOf(const TypeListMod& category) const
{
    MedicineList list;
    for (const QString& id : category.medicine_ids) {
        const QJsonValue entry = m_totalDic.value(id);
        // An id missing from the map yields an undefined value, which is no object and is skipped.
        if (!entry.isObject())
            continue;
        if (auto medicine = record_cast<MedicineMod>(
                BaseInfo::getIdentyInfoByJSONModel(entry.toObject(), RecordClass::of<MedicineMod>())))
            list << medicine;
    }
    return list;
}

void DockTable::selectCategory(const IndexPath& indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_dockArray.size())
        return;
    m_selectedIndex = indexPath.section;
    const MedicineList list = medicinesOf(*m_dockArray[indexPath.section]);
    // The delegate gets the old path and the new one, and the old is empty on the first choice.
    // m_path changes only after the call, but before the reload, since cellForRowAtIndexPath reads
    // it to mark the chosen row.
    const std::optional<IndexPath> previous = m_path;
    if (m_dockDelegate)
        m_dockDelegate->dockClickindexPathRow(list, previous, indexPath);
    m_path = indexPath;
    reloadData();
}
