#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/SSTabStartView.h"
#include "Models/Orders/ScreeningModel.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

// Told the entry the manager chose in the order filter.
class AdminListCtrlDelegate {
public:
    virtual ~AdminListCtrlDelegate() = default;
    virtual void callbackWithSelecteClassEmployeList(const ScreeningModel& model) = 0;
};

// The manager's order filter: laid over the orders home, a dimmed background with a panel holding
// the title tab "订单筛选" and the entries, the chosen one ticked. Choosing an entry closes the menu,
// tells the delegate and announces the entry (k_Notyfication_Screening) to the order lists.
class AdminListCtrl final : public BaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate,
                            public SSTabStartDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kFadeInMs = 250;
    static constexpr qint64 kFadeOutMs = 400;
    static constexpr int kRowHeight = 44;
    static constexpr int kTitleHeight = 37;
    static constexpr int kBarHeight = 3;
    static constexpr int kMaxVisibleRows = 6;
    static inline const QColor kDimColor = Palette::withAlpha(Palette::kBlack, 115); // black at 0.45

    explicit AdminListCtrl(QWidget* parent = nullptr);

    void setDelegate(AdminListCtrlDelegate* delegate) { m_delegate = delegate; }
    AdminListCtrlDelegate* delegate() const { return m_delegate; }

    QList<ScreeningModel> arrayAdminList() const { return m_arrayAdminList; }
    void setArrayAdminList(const QList<ScreeningModel>& list) { m_arrayAdminList = list; }
    int index() const { return m_index; }

    platform::TableView* baseTableView() const { return m_baseTableView; }
    QWidget* viewContent() const { return m_viewContent; }
    SSTabStartView* ssTabView() const { return m_ssTabView; }
    QWidget* background() const { return m_background; }

    // Fades the menu out, then runs the block.
    void doDismissAdminListCtrl(std::function<void()> block);
    // The background's action: closes the menu and takes it off the screen.
    void onBgClick();
    // Whether it is on screen (from the start of the fade in to the end of the closing fade).
    bool isShown() const { return parentWidget() && isVisible(); }
    // The panel's height for the current entries.
    void relayout();

    // Table.
    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void willDisplayCell(
        platform::TableView* tableView, platform::TableViewCell* cell, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<platform::TableView> m_baseTableView;
    QPointer<QWidget> m_viewContent;
    QPointer<SSTabStartView> m_ssTabView;
    QPointer<QWidget> m_background;
    QWidget* m_greenBar = nullptr;
    QList<ScreeningModel> m_arrayAdminList;
    int m_index = 0;
    AdminListCtrlDelegate* m_delegate = nullptr;
};
