/*
 * Builds a filter menu over its parent, sizes it to its entries and reports the entry picked.
 * viewDidLoad creates the backdrop, the panel and the table, and relayout fits them to the
 * widget's size and the number of entries. A tap on the backdrop and a choice of a row both leave
 * through onBgClick, which fades the menu and then detaches it. m_index is the shared record of
 * the ticked row, read when cells are built and moved when a row is chosen. Setting the entries
 * only stores them, so a loaded menu also needs relayout and a table reload to show them.
 */
#include "Controllers/Orders/List/AdminListCtrl.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/NormCell.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/Orders/List/ViewFade.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace {

// The dimmed area around the panel: a tap closes the menu.
class Backdrop final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // QAbstractButton leaves paintEvent pure virtual, so it must be overridden; drawing nothing
    // lets the controller's dim colour show through.
    void paintEvent(QPaintEvent*) override { }
};

} // namespace

AdminListCtrl::AdminListCtrl(QWidget* parent)
    : BaseViewController(parent)
{
}

void AdminListCtrl::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDimColor);
    setPalette(pal);

    // Created before the panel, so it lies beneath it in the stacking order and catches just the
    // taps outside the panel.
    auto* backdrop = new Backdrop(this);
    backdrop->setAccessibleName(QStringLiteral("关闭筛选"));
    connect(backdrop, &QAbstractButton::clicked, this, [this] { onBgClick(); });
    m_background = backdrop;

    const int half = platform::MainScreen::main().width() / 2;
    m_viewContent = new QWidget(this);
    fillBackground(m_viewContent, Palette::kWhite);
    m_ssTabView = new SSTabStartView(m_viewContent);
    m_ssTabView->setGeometry(0, 0, half, kTitleHeight);
    m_ssTabView->doLoadArray({ QStringLiteral("订单筛选") });
    m_ssTabView->setDelegate(this);
    m_greenBar = new QWidget(m_viewContent);
    fillBackground(m_greenBar, AppStyle::kGreen);
    m_greenBar->setGeometry(0, kTitleHeight, half, kBarHeight);

    m_baseTableView = new platform::TableView(platform::TableView::Style::Plain, m_viewContent);
    m_baseTableView->registerCell(QString::fromLatin1(NormCell::kReuseIdentifier), [] { return new NormCell; });
    m_baseTableView->setDataSource(this);
    m_baseTableView->setDelegate(this);
    m_baseTableView->setScrollEnabled(true);
    m_baseTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_index = 0;
    // Comes last because relayout uses the backdrop and the table as well as the panel.
    relayout();
}

void AdminListCtrl::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    relayout();
}

void AdminListCtrl::relayout()
{
    // A resize can arrive before viewDidLoad has built the views; there is nothing to place then.
    if (!m_viewContent)
        return;
    m_background->setGeometry(rect());
    // The panel shows at least one row's height and at most six. No entries give 40 + 44 = 84,
    // three give 40 + 132 = 172, and nine give 40 + 264 = 304 with the rest reached by scrolling.
    const int rows = std::min(int(m_arrayAdminList.size()), kMaxVisibleRows);
    const int top = kTitleHeight + kBarHeight;
    m_viewContent->setGeometry(0, 0, width(), top + std::max(rows, 1) * kRowHeight);
    m_baseTableView->setGeometry(0, top, width(), m_viewContent->height() - top);
    m_viewContent->raise();
}

void AdminListCtrl::doDismissAdminListCtrl(std::function<void()> block)
{
    // Ignores the mouse while fading, so a second tap cannot start another dismissal or choose
    // another row. It is lifted again at the end because the same menu object may be shown later.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The menu may be destroyed during the fade. The guard protects the access to it, while the
    // block runs either way and has to check for itself whatever it captures.
    QPointer<AdminListCtrl> self(this);
    ViewFade::animate(this, 0, kFadeOutMs, [self, block = std::move(block)] {
        if (self)
            self->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        if (block)
            block();
    });
}

// Detaching does not delete the menu: after the fade it has no Qt parent to own it, so whoever
// holds the pointer keeps it for the next showing or deletes it.
void AdminListCtrl::onBgClick()
{
    QPointer<AdminListCtrl> self(this);
    doDismissAdminListCtrl([self] {
        if (self) {
            self->hide();
            self->setParent(nullptr);
        }
    });
}

int AdminListCtrl::numberOfSectionsInTableView(platform::TableView*)
{
    return 1;
}

int AdminListCtrl::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_arrayAdminList.size());
}

platform::TableViewCell* AdminListCtrl::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<NormCell>(indexPath);
    cell->titleLab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // QList::value gives a default entry when the row is out of range, instead of failing.
    cell->fillDataWithModel(m_arrayAdminList.value(indexPath.row));
    cell->displayBottomLine(true, false);
    // Set both ways because a dequeued cell may still carry the tick of the row it showed before.
    cell->setAccessoryType(indexPath.row == m_index ? platform::TableViewCell::AccessoryType::Checkmark
                                                    : platform::TableViewCell::AccessoryType::None);
    cell->setTintColor(AppStyle::kGreen);
    return cell;
}

int AdminListCtrl::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

void AdminListCtrl::willDisplayCell(platform::TableView*, platform::TableViewCell* cell, const platform::IndexPath&)
{
    cell->setBackgroundColor(Palette::kWhite);
    if (QWidget* accessory = cell->accessoryView())
        fillBackground(accessory, Palette::kWhite);
}

void AdminListCtrl::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Refuses a row that the current entries no longer have, since the index is used unchecked
    // further down.
    if (indexPath.row < 0 || indexPath.row >= m_arrayAdminList.size())
        return;
    // The old tick goes before the new one comes, so choosing the ticked row again leaves it
    // ticked. Either lookup may give no cell, and m_index then supplies the tick when that row is
    // built. The old index is needed here, so m_index moves afterwards.
    if (platform::TableViewCell* old = tableView->cellForRowAtIndexPath(platform::IndexPath { 0, m_index }))
        old->setAccessoryType(platform::TableViewCell::AccessoryType::None);
    if (platform::TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath))
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::Checkmark);
    m_index = indexPath.row;
    tableView->deselectRowAtIndexPath(indexPath, false);
    // A copy, so the delegate may replace the entries in its callback without changing what is
    // announced next.
    const ScreeningModel chosen = m_arrayAdminList[indexPath.row];
    onBgClick();
    if (m_delegate)
        m_delegate->callbackWithSelecteClassEmployeList(chosen);
    // Observers get their own shared copy, wrapped as the base type BaseInfoPtr; they must cast it
    // back to ScreeningModel to read the entry.
    platform::Services::notifications().post(
        k_Notyfication_Screening, QVariant::fromValue(BaseInfoPtr(std::make_shared<ScreeningModel>(chosen))));
    tableView->reloadData();
}
