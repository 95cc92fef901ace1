/*
 * A screen with one full-size table whose behaviour comes from callbacks set by its user. The
 * nested Table is both data source and delegate: it takes the row count from resultsSource and
 * forwards table events to the matching callback of the screen. Where a callback is unset, a
 * default is answered or the event is ignored. The callbacks are looked up at each event, so they
 * can be set or changed after construction.
 */
#include "Controllers/Utils/Screens/QRVSearchViewController.h"

#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Platform/ui/MainScreen.h"

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

QRVSearchViewController::QRVSearchViewController(platform::ViewController* superController, QWidget* parent)
    : platform::ViewController(parent)
    , m_table(*this)
{
    (void)superController;
    // The view of a new screen has the screen's size; the table keeps the frame it gets now.
    const QSize size = platform::MainScreen::main().bounds();
    resize(size);
    m_tableView = new TableView(TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, size.width(), size.height());
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(&m_table);
    m_tableView->setDelegate(&m_table);
}

QRVSearchViewController::~QRVSearchViewController()
{
    // The table view is a child widget, deleted by the base class only after the member m_table is
    // gone. Clearing both links keeps it from calling a destroyed object in between.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

int QRVSearchViewController::Table::numberOfRowsInSection(TableView*, int)
{
    return int(m_owner.resultsSource.size());
}

TableViewCell* QRVSearchViewController::Table::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // A callback that is set must supply the cell itself. Otherwise a plain cell is reused, or
    // made with the same identifier so that it can be dequeued later.
    if (m_owner.cellForRowAtIndexPathCompletion)
        return m_owner.cellForRowAtIndexPathCompletion(tableView, indexPath);
    if (TableViewCell* cell = tableView->dequeueReusableCell(kCellIdentifier))
        return cell;
    return new BaseTableViewCell(TableViewCell::Style::Default, kCellIdentifier);
}

int QRVSearchViewController::Table::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (m_owner.heightForRowAtIndexPathCompletion)
        return m_owner.heightForRowAtIndexPathCompletion(tableView, indexPath);
    return kDefaultRowHeight;
}

int QRVSearchViewController::Table::heightForHeaderInSection(TableView*, int)
{
    return kHeaderHeight;
}

void QRVSearchViewController::Table::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (m_owner.didSelectRowAtIndexPathCompletion)
        m_owner.didSelectRowAtIndexPathCompletion(tableView, indexPath);
}

void QRVSearchViewController::Table::didDeselectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (m_owner.didDeselectRowAtIndexPathCompletion)
        m_owner.didDeselectRowAtIndexPathCompletion(tableView, indexPath);
}

void QRVSearchViewController::Table::scrollViewWillBeginDragging(TableView* tableView)
{
    if (m_owner.scrollViewWillBeginDragging)
        m_owner.scrollViewWillBeginDragging(tableView);
}

bool QRVSearchViewController::Table::canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The callback is tested first, since calling an empty std::function throws; without one no
    // row can be edited.
    return m_owner.canEditRowAtIndexPath && m_owner.canEditRowAtIndexPath(tableView, indexPath);
}

QRVSearchViewController::EditingStyle QRVSearchViewController::Table::editingStyleForRowAtIndexPath(
    TableView*, const IndexPath&)
{
    return m_owner.editingStyle;
}
