/*
 * Lists medicines as one-row sections, each with a tick box and an information button. The nested
 * Source feeds the table from the owner's array and ticks whatever the cart already holds. A tap
 * goes through toggleRow, which flips the shared record, tells the delegate and reloads that
 * section. The information button takes a separate path, handing the medicine to the pop-up block.
 */
#include "Controllers/Consultation/CTRightTable.h"

#include "Controllers/Consultation/MedicineStyle.h"
#include "Platform/ui/Image.h"

#include <QLabel>

namespace MS = MedicineStyle;
using platform::IndexPath;
using platform::TableView;

namespace {

constexpr int kFirstHeader = 10;
constexpr int kBoxSide = 24;

} // namespace

CTRightTableCell::CTRightTableCell()
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setSelectionStyle(SelectionStyle::None);
    m_drugName = plainLabel(contentView(), QString(), MS::kMedicineName);
    m_madeInLab = plainLabel(contentView(), QString(), MS::kMedicineMaker);
    // Ticking is done by the row; the box only shows the tick and lets the touch through to the row.
    m_addBtn = new platform::Button(contentView());
    m_addBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_diassBtn = new platform::Button(contentView());
    m_diassBtn->setBackgroundImage(platform::imageNamed(QStringLiteral("tip_i")));
    m_diassBtn->setAccessibleName(QStringLiteral("药品介绍"));
    connect(m_diassBtn, &QAbstractButton::clicked, this, &CTRightTableCell::popUp);
}

void CTRightTableCell::setMedMod(std::shared_ptr<MedicineMod> medicine)
{
    m_medMod = std::move(medicine);
    m_drugName->setText(m_medMod ? m_medMod->name : QString());
    m_madeInLab->setText(m_medMod ? m_medMod->company : QString());
    // Has to follow the assignment of m_medMod, because setChecked also writes the tick into the
    // current record.
    setChecked(m_medMod && m_medMod->isChecked);
}

void CTRightTableCell::setChecked(bool checked)
{
    m_addBtn->setImage(platform::imageNamed(
        checked ? QStringLiteral("addmedication_checkon.png") : QStringLiteral("addmedication_checkbox.png")));
    m_addBtn->setAccessibleName(checked ? QStringLiteral("已选择") : QStringLiteral("未选择"));
    if (m_medMod)
        m_medMod->isChecked = checked;
}

void CTRightTableCell::popUp()
{
    if (m_popUpBlock && m_medMod)
        m_popUpBlock(m_medMod);
}

void CTRightTableCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_addBtn->setGeometry(10, (kHeight - kBoxSide) / 2, kBoxSide, kBoxSide);
    // Left 44 is the box at 10, its side of 24 and a gap of 10; the right side mirrors it. At w =
    // 300 the text spans 44 to 256 and the button 266 to 290.
    m_drugName->setGeometry(44, 12, w - 44 - 44, 22);
    m_madeInLab->setGeometry(44, 38, w - 44 - 44, 18);
    m_diassBtn->setGeometry(w - 34, (kHeight - kBoxSide) / 2, kBoxSide, kBoxSide);
}

class CTRightTable::Source final : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    explicit Source(CTRightTable& table)
        : t(table)
    {
    }
    int numberOfSectionsInTableView(TableView*) override { return int(t.m_rightArray.size()); }
    int numberOfRowsInSection(TableView*, int) override { return 1; }
    platform::TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        const std::shared_ptr<MedicineMod>& medicine = t.m_rightArray[indexPath.section];
        // Matches by id, since the cart may hold a different object for the same medicine. The
        // loop only sets ticks and does not clear one.
        if (t.m_goodsCarM)
            for (const auto& entry : std::as_const(*t.m_goodsCarM))
                if (entry->id == medicine->id)
                    medicine->isChecked = true;
        auto* cell
            = tableView->dequeue<CTRightTableCell>(QString::fromLatin1(CTRightTableCell::kIdentifier), indexPath);
        cell->setMedMod(medicine);
        cell->setPopUpBlock(t.m_popUpBlock);
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath&) override { return CTRightTableCell::kHeight; }
    // Only the first section has a header, which leaves 10 above the list and no gaps between the
    // rows.
    int heightForHeaderInSection(TableView*, int section) override { return section == 0 ? kFirstHeader : 0; }
    int heightForFooterInSection(TableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override { t.toggleRow(indexPath); }

    CTRightTable& t;
};

CTRightTable::CTRightTable(QWidget* parent)
    : platform::TableView(Style::Grouped, parent)
    , m_source(std::make_unique<Source>(*this))
{
    setObjectName(QStringLiteral("CTRightTable"));
    setBackgroundColor(AppStyle::kBackground);
    setSeparatorStyle(SeparatorStyle::SingleLine);
    registerCell(QString::fromLatin1(CTRightTableCell::kIdentifier), [] { return new CTRightTableCell; });
    setDataSource(m_source.get());
    setDelegate(m_source.get());
}

// m_source is destroyed before the base class destructor runs, so the table is detached here and
// cannot call into a dead object.
CTRightTable::~CTRightTable()
{
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void CTRightTable::toggleRow(const IndexPath& indexPath)
{
    deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= m_rightArray.size())
        return;
    // A copy of the pointer, not a reference, keeps the medicine alive even if the delegate
    // changes the array.
    const std::shared_ptr<MedicineMod> medicine = m_rightArray[indexPath.section];
    medicine->isChecked = !medicine->isChecked;
    // Ticking starts the count at 1 and unticking resets it to 0, so an earlier higher count is
    // not restored.
    medicine->goodsCount = medicine->isChecked ? 1 : 0;
    // Told before the reload, because the rebuilt cell reads the cart: a medicine still in it
    // would be ticked again.
    if (m_rightDelegate)
        m_rightDelegate->quantity(medicine);
    reloadSections({ indexPath.section });
}
