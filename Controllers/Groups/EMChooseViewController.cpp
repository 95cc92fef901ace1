/*
 * Shows records grouped into titled sections and hands the chosen ones to the delegate.
 * viewDidLoad sets up the bar button and the table, runs the caller's block and then loads: the
 * delegate's records pass through sortRecords into m_dataSource, which the table callbacks read by
 * section and row. Choices are kept as index paths, and doneAction turns them back into records
 * through recordAt. The default editing flag must be set before the view loads, since the button's
 * role is fixed there.
 */
#include "Controllers/Groups/EMChooseViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/IndexedCollation.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SectionIndexView.h"

#include <algorithm>

EMChooseViewController::EMChooseViewController(QWidget* parent)
    : platform::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

EMChooseViewController::~EMChooseViewController() = default;

// A screen of 375 by 667 gives 375 by 603.
QSize EMChooseViewController::contentSize()
{
    const platform::MainScreen& screen = platform::MainScreen::main();
    return QSize(screen.width(), screen.height() - 64);
}

// Builds the table at first use, so it can be asked for before viewDidLoad. The section index is
// made along with it and is null until then.
platform::TableView* EMChooseViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = new platform::TableView(platform::TableView::Style::Plain, this);
        m_tableView->setGeometry(QRect(QPoint(0, 0), contentSize()));
        m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        m_tableView->setBackgroundColor(Palette::kWhite);
        m_tableView->setAllowsMultipleSelectionDuringEditing(true);
        m_tableView->setTableFooterView(new QWidget);
        m_tableView->setDataSource(this);
        m_tableView->setDelegate(this);
        m_sectionIndex = new platform::SectionIndexView(m_tableView);
        // The index may leave out empty sections, so a letter's place in it is not its section
        // number. With titles A, B, C, D and just B and D filled, D is second in the index but is
        // section 3; hence the lookup in the full title list.
        m_sectionIndex->setSectionForTitle(
            [this](const QString& title, int) { return int(m_sectionTitles.indexOf(title)); });
    }
    return m_tableView;
}

void EMChooseViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_chooseButton = textButton(nullptr, {}, GroupsStyle::kBarText, QRect(0, 0, 60, 40));
    // With editing on from the start the button simply finishes. Otherwise it is a toggle whose
    // selected state means that choosing is under way.
    if (m_defaultEditing) {
        m_chooseButton->setTitle(LocalizedStrings::text(QStringLiteral("down")));
        connect(m_chooseButton, &QAbstractButton::clicked, this, [this] { doneAction(); });
    } else {
        m_chooseButton->setTitle(LocalizedStrings::text(QStringLiteral("choose")));
        m_chooseButton->setTitle(LocalizedStrings::text(QStringLiteral("down")), platform::Button::State::Selected);
        connect(m_chooseButton, &QAbstractButton::clicked, this, [this] { chooseAction(); });
    }
    navigationItem()->setRightBarButtonItem(m_chooseButton);
    tableView()->setEditing(m_defaultEditing);
    // Runs after the table is set up but before loading, so the block can still set the comparison
    // blocks that sortRecords uses.
    if (m_viewDidLoadBlock)
        m_viewDidLoadBlock(this);
    loadDataSource();
}

QList<QVariantList> EMChooseViewController::sortRecords(const QVariantList& records)
{
    m_sectionTitles = IndexedCollation::sectionTitles();
    // One list per title, empty ones included, keeps section numbers in step with m_sectionTitles.
    // Without a string block no record is placed and the sections stay empty.
    QList<QVariantList> sections(m_sectionTitles.size());
    if (m_objectComparisonStringBlock) {
        for (const QVariant& record : records) {
            const int section = sectionForString(m_objectComparisonStringBlock(record));
            // A record whose string has no section is left out of the list.
            if (section >= 0)
                sections[section] << record;
        }
    }
    if (m_comparisonObjectSelector) {
        for (QVariantList& section : sections)
            std::stable_sort(section.begin(), section.end(),
                [this](const QVariant& a, const QVariant& b) { return m_comparisonObjectSelector(a, b) < 0; });
    }
    return sections;
}

int EMChooseViewController::sectionForString(const QString& string) const
{
    // Upper case first, so that "bob" and "Bob" land in the same section.
    return IndexedCollation::sectionForString(string.toUpper());
}

QStringList EMChooseViewController::sectionIndexTitles() const
{
    if (m_showAllIndex)
        return m_sectionTitles;
    QStringList titles;
    for (qsizetype i = 0; i < m_dataSource.size() && i < m_sectionTitles.size(); ++i)
        if (!m_dataSource[i].isEmpty())
            titles << m_sectionTitles[i];
    return titles;
}

void EMChooseViewController::reloadTable()
{
    tableView()->reloadData();
    // Comes after tableView(), which creates m_sectionIndex if it was not there yet.
    m_sectionIndex->setTitles(sectionIndexTitles());
}

void EMChooseViewController::loadDataSource()
{
    if (!m_delegate)
        return;
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("loadData")));
    // With nullopt nothing is added, but the table is still reloaded below.
    const std::optional<QVariantList> records = m_delegate->viewControllerLoadDataSource(this);
    if (records)
        m_dataSource.append(sortRecords(*records));
    UIViewControllerHUD::hideHud(this);
    reloadTable();
}

void EMChooseViewController::chooseAction()
{
    m_chooseButton->setSelected(!m_chooseButton->isSelected());
    if (m_chooseButton->isSelected()) {
        tableView()->setEditing(true, true);
    } else {
        tableView()->setEditing(false, true);
        doneAction();
    }
}

void EMChooseViewController::doneAction()
{
    if (m_delegate) {
        QVariantList chosen;
        // Records are reported in the order they were chosen, not in list order: choosing row 4
        // and then row 1 reports row 4 first.
        for (const platform::IndexPath& ip : m_selectedIndexPaths)
            chosen << recordAt(ip);
        // The delegate is told before the pop, while this screen is still on the navigation stack.
        m_delegate->didFinishSelectedSources(this, chosen);
    }
    if (platform::NavigationController* nav = navigationController())
        nav->popViewController(true);
}

QVariant EMChooseViewController::recordAt(const platform::IndexPath& ip) const
{
    // value() returns an empty list or an invalid QVariant for a position out of range, where
    // operator[] would assert or read past the end.
    return m_dataSource.value(ip.section).value(ip.row);
}

int EMChooseViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_dataSource.size());
}

int EMChooseViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    return int(m_dataSource.value(section).size());
}

platform::TableViewCell* EMChooseViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (m_cellForRowAtIndexPath)
        return m_cellForRowAtIndexPath(tableView, indexPath);
    // The fallback cell is returned without any record text; showing a record takes the cell block
    // or an override.
    const QString identifier = QStringLiteral("Cell");
    if (platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier))
        return cell;
    return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, identifier);
}

int EMChooseViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    return m_heightForRow ? m_heightForRow(recordAt(indexPath)) : 50;
}

int EMChooseViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    // Groups as (m_showAllIndex || section not empty) ? 22 : 0. viewForHeaderInSection tests the
    // same condition, and the two must agree or a header gets space without a view.
    return m_showAllIndex || !m_dataSource.value(section).isEmpty() ? 22 : 0;
}

QWidget* EMChooseViewController::viewForHeaderInSection(platform::TableView*, int section)
{
    if (!m_showAllIndex && m_dataSource.value(section).isEmpty())
        return nullptr;
    auto* header = new QWidget;
    header->resize(contentSize().width(), 22);
    fillBackground(header, GroupsStyle::kLightGrey88);
    plainLabel(header, m_sectionTitles.value(section), GroupsStyle::kSectionHeader, QRect(10, 0, 100, 22));
    return header;
}

void EMChooseViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // A row block takes over completely: the row is not remembered, so doneAction will not report
    // it.
    if (m_didSelectRow) {
        m_didSelectRow(recordAt(indexPath));
        return;
    }
    // Guards against a repeated call for the same row, which would report its record twice.
    if (!m_selectedIndexPaths.contains(indexPath))
        m_selectedIndexPaths << indexPath;
}

void EMChooseViewController::didDeselectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    m_selectedIndexPaths.removeAll(indexPath);
}
