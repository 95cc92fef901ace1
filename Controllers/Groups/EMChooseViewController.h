/*
 * Declares a sectioned chooser and the delegate interface through which it gets its records and
 * returns the chosen ones. Records are opaque QVariant values here; their meaning is left to the
 * caller's blocks and to subclasses. The usual order is to set the delegate, flags and blocks,
 * then show the screen, because its first load happens in viewDidLoad. Subclasses can replace the
 * loading, the finishing and the table callbacks.
 */
#pragma once

#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

class EMChooseViewController;
namespace platform {
class Button;
class SectionIndexView;
} // namespace platform

// What a chooser asks of the screen that opened it. A delegate that gives no records (nullopt)
// leaves the list empty.
class EMChooseViewDelegate {
public:
    virtual ~EMChooseViewDelegate() = default;
    // Both calls have default bodies, so a delegate overrides just what it needs.
    // CreateGroupViewController, for one, takes the result and leaves this one alone.
    virtual std::optional<QVariantList> viewControllerLoadDataSource(EMChooseViewController* controller)
    {
        (void)controller;
        return std::nullopt;
    }
    virtual void didFinishSelectedSources(EMChooseViewController* controller, const QVariantList& sources)
    {
        (void)controller;
        (void)sources;
    }
};

// Chooses records from an alphabetical list in the sections of IndexedCollation, with headers, a
// letter index and, in editing mode, several choice. Reports the chosen records to its delegate.
class EMChooseViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    using StringBlock = std::function<QString(const QVariant& record)>;
    using CompareBlock = std::function<int(const QVariant& a, const QVariant& b)>; // <0, 0, >0
    using ViewDidLoadBlock = std::function<void(EMChooseViewController*)>;
    using CellBlock = std::function<platform::TableViewCell*(platform::TableView*, const platform::IndexPath&)>;
    using HeightBlock = std::function<int(const QVariant& record)>;
    using RecordBlock = std::function<void(const QVariant& record)>;

    explicit EMChooseViewController(QWidget* parent = nullptr);
    ~EMChooseViewController() override;

    EMChooseViewDelegate* delegate() const { return m_delegate; }
    // The pointer is not owned and not cleared automatically, so the delegate must outlive the
    // chooser or be reset to null. With null, the base class loads nothing and reports nothing.
    void setDelegate(EMChooseViewDelegate* delegate) { m_delegate = delegate; }
    bool defaultEditing() const { return m_defaultEditing; }
    // Read once, in viewDidLoad; a later change has no effect on the button or the table.
    void setDefaultEditing(bool editing) { m_defaultEditing = editing; }
    bool showAllIndex() const { return m_showAllIndex; }
    // When true, empty sections also get a header and an index letter. After a change on a loaded
    // list, call reloadTable.
    void setShowAllIndex(bool show) { m_showAllIndex = show; }
    // Gives the string that decides a record's section. sortRecords places no records without it.
    void setObjectComparisonStringBlock(StringBlock block) { m_objectComparisonStringBlock = std::move(block); }
    // Orders the records inside a section; when unset they keep the order they came in.
    void setComparisonObjectSelector(CompareBlock block) { m_comparisonObjectSelector = std::move(block); }
    void setViewDidLoadBlock(ViewDidLoadBlock block) { m_viewDidLoadBlock = std::move(block); }
    void setCellForRowAtIndexPath(CellBlock block) { m_cellForRowAtIndexPath = std::move(block); }
    // Receives the record rather than its index path. Rows are 50 high when it is unset.
    void setHeightForRowAtIndexPathCompletion(HeightBlock block) { m_heightForRow = std::move(block); }
    // Replaces the remembering of chosen rows instead of adding to it.
    void setDidSelectRowAtIndexPathCompletion(RecordBlock block) { m_didSelectRow = std::move(block); }

    platform::TableView* tableView();
    // A writable reference: the outer positions must stay in step with sectionTitles(), and a
    // direct change shows after reloadTable.
    QList<QVariantList>& dataSource() { return m_dataSource; }
    const QStringList& sectionTitles() const { return m_sectionTitles; }
    const QList<platform::IndexPath>& selectedIndexPaths() const { return m_selectedIndexPaths; }
    // Null until tableView() has been called once.
    platform::SectionIndexView* sectionIndex() const { return m_sectionIndex; }
    platform::Button* chooseButton() const { return m_chooseButton; }

    // Not a pure helper: it also replaces the stored section titles, which the headers and the
    // index read.
    QList<QVariantList> sortRecords(const QVariantList& records);
    int sectionForString(const QString& string) const;
    // The titles the index shows now.
    QStringList sectionIndexTitles() const;
    void reloadTable();

    virtual void loadDataSource();
    // The first call starts editing; the next one ends it and calls doneAction.
    void chooseAction();
    virtual void doneAction();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    // The size the screen has under the navigation bar.
    static QSize contentSize();
    QVariant recordAt(const platform::IndexPath& indexPath) const;

private:
    EMChooseViewDelegate* m_delegate = nullptr;
    platform::TableView* m_tableView = nullptr;
    platform::SectionIndexView* m_sectionIndex = nullptr;
    platform::Button* m_chooseButton = nullptr;
    // The outer index is the section, the inner one the row.
    QList<QVariantList> m_dataSource;
    QStringList m_sectionTitles;
    // Holds positions, not records, in the order chosen. Reordering m_dataSource while rows are
    // chosen would make these paths name other records.
    QList<platform::IndexPath> m_selectedIndexPaths;
    bool m_defaultEditing = false;
    bool m_showAllIndex = false;
    StringBlock m_objectComparisonStringBlock;
    CompareBlock m_comparisonObjectSelector;
    ViewDidLoadBlock m_viewDidLoadBlock;
    CellBlock m_cellForRowAtIndexPath;
    HeightBlock m_heightForRow;
    RecordBlock m_didSelectRow;
};
