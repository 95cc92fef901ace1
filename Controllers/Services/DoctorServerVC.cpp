/*
 * Shows a fixed list of service cells and leads to two other screens: a tap on a row opens the
 * order page, the bar button opens the screen for adding a service. Loading the view sets up the
 * bar and then the table, which takes this screen as both data source and delegate. The cells are
 * dequeued and returned without any data being put into them.
 */
#include "Controllers/Services/DoctorServerVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Services/AddServerController.h"
#include "Controllers/Services/OrderDiagnoseViewController.h"
#include "Controllers/Services/ServerCell.h"
#include "Platform/ui/NavigationController.h"

DoctorServerVC::DoctorServerVC(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QString::fromUtf8(kTitle));
}

void DoctorServerVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 44, 44, QString::fromUtf8(kAddTitle), [this] { addBarAction(); }, QStringLiteral("right"),
        AppStyle::kGreen);
    backBtn();
    setCustomLabP(QString::fromUtf8(kTitle));
    initUI();
}

void DoctorServerVC::initUI()
{
    m_table = new platform::TableView(platform::TableView::Style::Plain, this);
    m_table->setGeometry(rect());
    m_table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(AppStyle::kBackground);
    // Registered before refreshTable loads the rows, because cellForRowAtIndexPath dequeues by
    // this identifier.
    m_table->registerCell(QString::fromLatin1(ServerCell::kReuseIdentifier), [] { return new ServerCell; });
    refreshTable();
}

// Source and delegate are set before the reload, which needs them for the counts, cells and
// heights. It requires the table from initUI, as the pointer is not checked here.
void DoctorServerVC::refreshTable()
{
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->reloadData();
}

void DoctorServerVC::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the table.
    if (m_table)
        m_table->setGeometry(rect());
}

// The ten entries are ten sections of one row each, so an entry is identified by its section and
// its row is 0.
int DoctorServerVC::numberOfSectionsInTableView(platform::TableView*)
{
    return kRows;
}

int DoctorServerVC::numberOfRowsInSection(platform::TableView*, int)
{
    return 1;
}

platform::TableViewCell* DoctorServerVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return tableView->dequeueReusableCell(QString::fromLatin1(ServerCell::kReuseIdentifier), indexPath);
}

int DoctorServerVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return ServerCell::kPictureSide + 20;
}

void DoctorServerVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Clears the highlight first, so the row is not still selected when the user comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(new OrderDiagnoseViewController, true);
}

void DoctorServerVC::addBarAction()
{
    showMbHudWithInfo(kAddTitle);
    // Outside a navigation controller only the message appears and no screen is created.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(new AddServerController, true);
}
