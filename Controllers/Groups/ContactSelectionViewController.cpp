/*
 * Lets the user tick several contacts, in the full list or in search results, and hands the chosen
 * ones to a delegate. m_selectedContacts is the one record of the choice: both tables write to it,
 * and the footer strip and the button title are redrawn from it after a change. Records are
 * compared by username, since the list and the search results hold separate copies. Blocked names
 * start out ticked, cannot be edited and are left out of the result. Searching runs on a worker,
 * and a generation number keeps outdated results off the screen.
 */
#include "Controllers/Groups/ContactSelectionViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/EMRemarkImageView.h"
#include "Controllers/Groups/EMSearchBar.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Text/RealtimeSearchUtil.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/NavigationController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>

ContactSelectionViewController::ContactSelectionViewController(QWidget* parent)
    : EMChooseViewController(parent)
{
    // The base class handles records as plain variants; these two functions tell it which string
    // stands for a record and how two records are ordered, here by username without regard to
    // case.
    setObjectComparisonStringBlock(&ContactSelectionViewController::usernameOf);
    setComparisonObjectSelector(
        [](const QVariant& a, const QVariant& b) { return usernameOf(a).compare(usernameOf(b), Qt::CaseInsensitive); });
}

ContactSelectionViewController::ContactSelectionViewController(
    const QStringList& blockSelectedUsernames, QWidget* parent)
    : ContactSelectionViewController(parent)
{
    // Only this constructor sets the blocked names. Left unset, they make canEditRowAtIndexPath
    // answer true for any row.
    m_blockSelectedUsernames = blockSelectedUsernames;
}

ContactSelectionViewController::~ContactSelectionViewController()
{
    // Makes the number of any search still under way outdated, as the Cancel button does.
    ++m_searchGeneration;
}

QString ContactSelectionViewController::usernameOf(const QVariant& record)
{
    // A variant that holds no buddy converts to a default-constructed one, so an invalid record
    // does not fail here.
    return record.value<platform::MessagingBuddy>().username;
}

bool ContactSelectionViewController::isBlockUsername(const QString& username) const
{
    // An empty name never counts as blocked, even if the list happens to contain one.
    return m_blockSelectedUsernames && !username.isEmpty() && m_blockSelectedUsernames->contains(username);
}

EMSearchBar* ContactSelectionViewController::searchBar()
{
    // Created on first use, so viewDidLoad and makeSearchController work with the same bar
    // whichever asks first.
    if (!m_searchBar) {
        m_searchBar = new EMSearchBar(this);
        m_searchBar->setGeometry(0, 0, contentSize().width(), 44);
        m_searchBar->setPlaceholder(LocalizedStrings::text(QStringLiteral("search")));
        m_searchBar->setBackgroundColor(GroupsStyle::kSearchBarBackground);
        connect(m_searchBar, &EMSearchBar::didBeginEditing, this, [this] {
            m_searchBar->setShowsCancelButton(true, true);
            m_searchBar->setCancelButtonTitle(LocalizedStrings::text(QStringLiteral("ok")));
        });
        connect(m_searchBar, &EMSearchBar::textDidChange, this, &ContactSelectionViewController::searchTextChanged);
        connect(
            m_searchBar, &EMSearchBar::searchButtonClicked, this, [this] { m_searchBar->textField()->clearFocus(); });
        connect(m_searchBar, &EMSearchBar::cancelButtonClicked, this, [this] {
            // Raised before anything else, so that results already on their way are dropped when
            // they arrive.
            ++m_searchGeneration;
            m_searchBar->setText(QString());
            RealtimeSearchUtil::currentUtil().realtimeSearchStop();
            m_searchBar->textField()->clearFocus();
            m_searchBar->setShowsCancelButton(false, true);
        });
    }
    return m_searchBar;
}

void ContactSelectionViewController::viewDidLoad()
{
    EMChooseViewController::viewDidLoad();
    setTitle(LocalizedStrings::text(QStringLiteral("title.chooseContact")));
    // The button that confirms the choice sits in the footer, so the bar keeps only its back
    // button.
    navigationItem()->setRightBarButtonItem(nullptr);
    platform::Button* back = groupsBackButton(this, [this] {
        if (platform::NavigationController* nav = navigationController())
            nav->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(back);

    const QSize size = contentSize();
    searchBar();
    m_footerView = new QWidget(this);
    m_footerView->setGeometry(0, size.height() - kFooterHeight, size.width(), kFooterHeight);
    fillBackground(m_footerView, GroupsStyle::kChooserFooter);
    m_footerScrollView = new QScrollArea(m_footerView);
    // Leaves room for the button on the right: at a width of 320 the strip runs from 10 to 230 and
    // the button from 240 to 310.
    m_footerScrollView->setGeometry(10, 0, size.width() - 100, kStripHeight);
    m_footerScrollView->setFrameShape(QFrame::NoFrame);
    m_footerScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_footerScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the strip itself is clear: a style sheet for every child would take the remarks' bands too.
    m_footerScrollView->setStyleSheet(GroupsStyle::clearScrollAreaSheet());
    m_footerScrollView->viewport()->setAutoFillBackground(false);
    m_footerScrollView->setWidget(new QWidget);
    m_doneButton = textButton(m_footerView, LocalizedStrings::text(QStringLiteral("ok")), GroupsStyle::kDone,
        QRect(size.width() - 80, 8, 70, 34));
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { doneAction(); });

    tableView()->setEditing(true);
    // The table fills what lies between the search bar's 44 and the footer; the three heights add
    // up to the content height.
    tableView()->setGeometry(0, 44, size.width(), size.height() - 44 - kFooterHeight);
    makeSearchController();

    // Ticks the blocked contacts from the start. This needs the footer and the table built above,
    // and it finds only contacts that are in dataSource() by now; a name without a contact is
    // passed over.
    if (m_blockSelectedUsernames) {
        for (const QString& name : *m_blockSelectedUsernames) {
            const int section = sectionForString(name);
            if (section < 0)
                continue;
            const QVariantList& records = dataSource().value(section);
            for (qsizetype row = 0; row < records.size(); ++row) {
                if (usernameOf(records[row]) == name) {
                    // The record joins the selection and its row is marked in the same step, so
                    // the table and m_selectedContacts agree.
                    m_selectedContacts << records[row];
                    tableView()->selectRowAtIndexPath(
                        { section, int(row) }, false, platform::TableView::ScrollPosition::None);
                    break;
                }
            }
        }
        if (!m_selectedContacts.isEmpty())
            reloadFooterView();
    }
}

void ContactSelectionViewController::makeSearchController()
{
    m_searchController = new EMSearchDisplayController(searchBar(), this, this);
    m_searchController->setDelegate(this);
    m_searchController->setEditingStyle(EMSearchDisplayController::kEditingStyleSeveral);
    platform::TableView* results = m_searchController->searchResultsTableView();
    results->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // The functions below are kept by the search controller, so they reach the screen through a
    // QPointer and do nothing, or return an empty answer, once it is gone.
    const QPointer<ContactSelectionViewController> self(this);
    m_searchController->setCellForRowAtIndexPathCompletion(
        [self](platform::TableView* table, const platform::IndexPath& ip) -> platform::TableViewCell* {
            return self ? self->contactCell(table, self->m_searchController->resultsSource().value(ip.row)) : nullptr;
        });
    m_searchController->setCanEditRowAtIndexPath([self](platform::TableView*, const platform::IndexPath& ip) {
        if (!self)
            return false;
        // The same rule as in the main table, so a blocked contact cannot be unticked by way of a
        // search.
        return !self->m_blockSelectedUsernames
            || !self->isBlockUsername(usernameOf(self->m_searchController->resultsSource().value(ip.row)));
    });
    m_searchController->setHeightForRowAtIndexPathCompletion(
        [](platform::TableView*, const platform::IndexPath&) { return 50; });
    m_searchController->setDidSelectRowAtIndexPathCompletion(
        [self](platform::TableView*, const platform::IndexPath& ip) {
            if (self)
                self->resultChosen(ip);
        });
    m_searchController->setDidDeselectRowAtIndexPathCompletion(
        [self](platform::TableView* table, const platform::IndexPath& ip) {
            if (self)
                self->resultUnchosen(table, ip);
        });
}

// Rebuilds the contact list from the kit's buddies. A flat list goes to the search, and
// sortRecords turns it into the sections that the table shows, so both always start from the same
// contacts.
void ContactSelectionViewController::loadDataSource()
{
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("loadData")));
    dataSource().clear();
    // A search may still hold the old list: the new one is a list of its own.
    auto contacts = std::make_shared<QVariantList>();
    for (const platform::MessagingBuddy& buddy : platform::Services::get<platform::MessagingKit>().buddyList())
        if (buddy.followState != 0)
            contacts->append(QVariant::fromValue(buddy));
    m_contactsSource = contacts;
    dataSource().append(sortRecords(*m_contactsSource));
    UIViewControllerHUD::hideHud(this);
    reloadTable();
}

platform::TableViewCell* ContactSelectionViewController::contactCell(
    platform::TableView* tableView, const QVariant& record)
{
    // The main table and the results table share this cell, so a contact looks the same in both.
    const QString identifier = QStringLiteral("ContactListCell");
    auto* cell = tableView->dequeue<BaseTableViewCell>(identifier);
    if (!cell)
        cell = new BaseTableViewCell(platform::TableViewCell::Style::Default, identifier);
    cell->imageView()->setPixmap(platform::imageNamed(QString::fromLatin1(GroupsStyle::kMemberPicture)));
    cell->textLabel()->setText(usernameOf(record));
    cell->layoutSubviews();
    return cell;
}

platform::TableViewCell* ContactSelectionViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return contactCell(tableView, recordAt(indexPath));
}

bool ContactSelectionViewController::canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // Blocked contacts are ticked in viewDidLoad and must stay so; refusing to edit their rows is
    // what holds them there.
    return !m_blockSelectedUsernames || !isBlockUsername(usernameOf(recordAt(indexPath)));
}

// Searches by username because a record from the results is a different variant from the one in
// the main list. Returns -1 when the contact is not selected.
qsizetype ContactSelectionViewController::indexOfSelected(const QVariant& record) const
{
    const QString name = usernameOf(record);
    for (qsizetype i = 0; i < m_selectedContacts.size(); ++i)
        if (usernameOf(m_selectedContacts[i]) == name)
            return i;
    return -1;
}

// Finds a contact's place in the main table, so that a choice made in the results can be mirrored
// there. The section comes from the name, then its rows are scanned; no section or no match gives
// nullopt.
std::optional<platform::IndexPath> ContactSelectionViewController::rowOfRecord(const QVariant& record)
{
    const QString name = usernameOf(record);
    const int section = sectionForString(name);
    if (section < 0)
        return std::nullopt;
    const QVariantList& records = dataSource().value(section);
    for (qsizetype row = 0; row < records.size(); ++row)
        if (usernameOf(records[row]) == name)
            return platform::IndexPath { section, int(row) };
    return std::nullopt;
}

void ContactSelectionViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    const QVariant record = recordAt(indexPath);
    // A contact that is already selected is not added again, so it has one tile and counts once.
    if (indexOfSelected(record) < 0) {
        m_selectedContacts << record;
        reloadFooterView();
    }
}

void ContactSelectionViewController::didDeselectRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath)
{
    const qsizetype at = indexOfSelected(recordAt(indexPath));
    if (at >= 0) {
        m_selectedContacts.removeAt(at);
        reloadFooterView();
    }
}

// Ticks the contact's row in the main table too, so it is still marked when the search closes. The
// contact joins the selection even if no such row is found.
void ContactSelectionViewController::resultChosen(const platform::IndexPath& indexPath)
{
    const QVariant record = m_searchController->resultsSource().value(indexPath.row);
    if (indexOfSelected(record) >= 0)
        return;
    if (const auto row = rowOfRecord(record))
        tableView()->selectRowAtIndexPath(*row, false, platform::TableView::ScrollPosition::None);
    m_selectedContacts << record;
    reloadFooterView();
}

// The reverse of resultChosen: the mark goes from both tables before the contact leaves the
// selection. A contact that was not selected only loses its mark in the results.
void ContactSelectionViewController::resultUnchosen(platform::TableView* table, const platform::IndexPath& indexPath)
{
    table->deselectRowAtIndexPath(indexPath, true);
    const QVariant record = m_searchController->resultsSource().value(indexPath.row);
    const qsizetype at = indexOfSelected(record);
    if (at < 0)
        return;
    if (const auto row = rowOfRecord(record))
        tableView()->deselectRowAtIndexPath(*row, false);
    m_selectedContacts.removeAt(at);
    reloadFooterView();
}

void ContactSelectionViewController::willShowSearchResultsTableView(
    EMSearchDisplayController*, platform::TableView* tableView)
{
    // The results table has to be in editing mode like the main one, or its rows could not be
    // ticked in the same way.
    tableView->setEditing(true);
}

void ContactSelectionViewController::searchTextChanged(const QString& text)
{
    // Each change of the text takes a new number, and its search carries that number along. If "a"
    // gets 5 and "an" gets 6, a late answer for "a" finds 6 in the member and is dropped.
    const quint64 generation = ++m_searchGeneration;
    const QPointer<ContactSelectionViewController> self(this);
    RealtimeSearchUtil::currentUtil().realtimeSearchWithSource(
        m_contactsSource, text, [](const QVariant& item) -> std::optional<QString> { return usernameOf(item); },
        [self, generation](const std::optional<QVariantList>& results) {
            // No list at all leaves the shown results as they are; an empty list goes on and
            // clears them.
            if (!results)
                return;
            // The result comes on the search worker; the screen is touched on the GUI thread only.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, list = *results] {
                    // Tested inside the queued call and not on the worker, so text typed while the
                    // call was waiting counts as well. The call is queued on the application
                    // object because the screen may be gone by then.
                    if (self && self->m_searchGeneration == generation)
                        self->showSearchResults(list);
                },
                Qt::QueuedConnection);
        });
}

void ContactSelectionViewController::showSearchResults(const QVariantList& results)
{
    // This is a reference to the controller's own list, so the assignment changes what the results
    // table reads; the reload must come after it.
    QVariantList& source = m_searchController->resultsSource();
    source = results;
    platform::TableView* table = m_searchController->searchResultsTableView();
    table->reloadData();
    // The marks are set anew after the reload, from m_selectedContacts, so contacts chosen earlier
    // appear ticked in each new result. The results form one section, hence the 0.
    for (qsizetype row = 0; row < source.size(); ++row)
        if (indexOfSelected(source[row]) >= 0)
            table->selectRowAtIndexPath({ 0, int(row) }, false, platform::TableView::ScrollPosition::None);
}

// Draws the strip afresh from m_selectedContacts instead of adding or removing single tiles. The
// tiles are square and stand side by side, so with three contacts the strip is three times
// kStripHeight wide and the last tile starts at twice that height.
void ContactSelectionViewController::reloadFooterView()
{
    QWidget* strip = new QWidget;
    const int t = kStripHeight;
    strip->resize(t * int(m_selectedContacts.size()), t);
    for (qsizetype i = 0; i < m_selectedContacts.size(); ++i) {
        auto* tile = new EMRemarkImageView(strip);
        tile->setGeometry(t * int(i), 0, t, t);
        tile->setImage(platform::imageNamed(QString::fromLatin1(GroupsStyle::kMemberPicture)));
        tile->setRemark(usernameOf(m_selectedContacts[i]));
    }
    m_footerScrollView->setWidget(strip); // the old strip goes with its tiles
    strip->setAutoFillBackground(false); // the scroll area fills what it is given
    // With nobody selected the button shows the plain label, otherwise one that includes the
    // number of contacts.
    m_doneButton->setTitle(m_selectedContacts.isEmpty()
            ? LocalizedStrings::text(QStringLiteral("ok"))
            : LocalizedStrings::format(QStringLiteral("doneWithCount"), int(m_selectedContacts.size())));
}

void ContactSelectionViewController::doneAction()
{
    // Without a delegate nobody could take the result, so the screen stays open.
    if (!delegate())
        return;
    // The blocked contacts are in the selection only to be shown, so they are filtered out here:
    // with "ann" blocked and "ann" and "bob" selected, the delegate receives "bob" alone. The list
    // may be empty.
    QVariantList chosen;
    for (const QVariant& record : m_selectedContacts)
        if (!m_blockSelectedUsernames || !isBlockUsername(usernameOf(record)))
            chosen << record;
    // The delegate is told while this screen is still on the navigation stack; the pop comes
    // after, without animation.
    delegate()->didFinishSelectedSources(this, chosen);
    if (platform::NavigationController* nav = navigationController())
        nav->popViewController(false);
}
