/*
 * Slides the rows of a shared cart up over a dimmed backdrop and edits that cart in place.
 * setDataList stores the cart, fills the table through Source and runs the opening animation. A
 * row's removal callback leads to removeEntry, which refits the list and then tells the owner
 * through m_rtrBlock. A tap outside the list or an emptied cart leads to goodsViewdisMiss, after
 * which the widget deletes itself, so a plain pointer kept elsewhere dangles.
 */
#include "Controllers/Consultation/GoodsView.h"

#include "Controllers/Consultation/CCGoodsCell.h"
#include "Controllers/Consultation/MedicineStyle.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/TableView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace MS = MedicineStyle;
using platform::IndexPath;
using platform::TableView;

class GoodsView::Source final : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    explicit Source(GoodsView& view)
        : v(view)
    {
    }
    // A null cart counts as zero rows, which lets cellForRowAtIndexPath read the cart without a
    // check of its own.
    int numberOfRowsInSection(TableView*, int) override { return v.m_dataList ? int(v.m_dataList->size()) : 0; }
    platform::TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        auto* cell = tableView->dequeue<CCGoodsCell>(QString::fromLatin1(CCGoodsCell::kIdentifier), indexPath);
        cell->setMedicineMod(v.m_dataList->at(indexPath.row));
        // The callback holds the view weakly and asks the row for its medicine only when it fires,
        // because earlier removals shift the row indexes.
        QPointer<GoodsView> self(&v);
        cell->setReBlock([self](CCGoodsCell* row) {
            if (self)
                self->removeEntry(row->medicineMod());
        });
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath&) override { return CCGoodsCell::kHeight; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        tableView->deselectRowAtIndexPath(indexPath, false);
        tableView->window()->setFocus();
    }

    GoodsView& v;
};

GoodsView::GoodsView(QWidget* parent, int bottom, int maxListHeight)
    : QWidget(parent)
    , m_source(std::make_unique<Source>(*this))
    , m_bottom(bottom)
    , m_maxListHeight(maxListHeight)
{
    setObjectName(QStringLiteral("GoodsView"));
    // The sheet ends at `bottom`, leaving the bar below uncovered; the table starts on that edge
    // with no height, out of sight.
    setGeometry(0, 0, parent ? parent->width() : AppStyle::kScreenWidth, bottom);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("goodsTable"));
    m_tableView->setRowHeight(CCGoodsCell::kHeight);
    m_tableView->registerCell(QString::fromLatin1(CCGoodsCell::kIdentifier), [] { return new CCGoodsCell; });
    m_tableView->setDataSource(m_source.get());
    m_tableView->setDelegate(m_source.get());
    m_tableView->setGeometry(0, bottom, width(), 0);
}

GoodsView::~GoodsView()
{
    // m_source is destroyed before the QWidget base deletes the child table, so the table has to
    // drop both pointers first.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

int GoodsView::listHeight() const
{
    const int entries = m_dataList ? int(m_dataList->size()) : 0;
    return std::min(CCGoodsCell::kHeight * entries, m_maxListHeight);
}

void GoodsView::setDataList(MedicineCart cart)
{
    m_dataList = std::move(cart);
    m_tableView->reloadData();
    show();
    raise();
    const int height = listHeight();
    m_tableView->setGeometry(0, m_bottom, width(), height);
    // Alpha falls from 1 to kBackdropAlpha while the list rises: at t = 0.5 it is 1 - 0.6 * 0.5 =
    // 0.7, and a list 200 high shows its upper 100.
    platform::Animation::run(this, kAnimationMs, [this, height](double t) {
        m_alpha = 1 + (kBackdropAlpha - 1) * t;
        m_tableView->setGeometry(0, m_bottom - int(height * t), width(), height);
        update();
    });
}

void GoodsView::goodsViewdisMiss()
{
    // Further taps during the closing animation must not start a second one.
    if (m_closing)
        return;
    m_closing = true;
    const QRect from = m_tableView->geometry();
    const int screenBottom = AppStyle::kScreenHeight;
    const double alpha = m_alpha;
    platform::Animation::run(
        this, kAnimationMs,
        [this, from, screenBottom, alpha](double t) {
            m_alpha = alpha * (1 - t);
            m_tableView->setGeometry(
                0, from.y() + int((screenBottom - from.y()) * t), width(), from.height() - int(from.height() * t));
            update();
        },
        [this] { deleteLater(); });
}

void GoodsView::resetTableViewHeight()
{
    if (!m_dataList || m_dataList->isEmpty()) {
        goodsViewdisMiss();
        return;
    }
    // The lower edge stays on m_bottom, so a shorter list moves its top down.
    const int height = listHeight();
    m_tableView->setGeometry(0, m_bottom - height, width(), height);
}

void GoodsView::removeEntry(const std::shared_ptr<MedicineMod>& medicine)
{
    // Shared pointers compare by address, so this takes out that very object, and other holders of
    // the cart see it gone.
    if (m_dataList)
        m_dataList->removeOne(medicine);
    resetTableViewHeight();
    m_tableView->reloadData();
    if (m_rtrBlock)
        m_rtrBlock();
}

void GoodsView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor backdrop = MS::kSheetBackdrop;
    backdrop.setAlphaF(float(m_alpha));
    p.fillRect(rect(), backdrop);
}

void GoodsView::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from the parent and brings the matching release here.
    event->accept();
}

void GoodsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tableView->geometry().contains(event->position().toPoint()))
        goodsViewdisMiss();
}
