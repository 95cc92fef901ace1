#pragma once

#include "Platform/ui/ViewController.h"

#include <QHash>

namespace platform {

class NavigationController;

// The phone's tab container: one child screen per tab (usually a navigation stack), one of them
// selected and shown, under a 49-point tab bar of titled items. An app that draws its own bar
// removes this one and lays its own widget over the children.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 49;

    explicit TabBarController(QWidget* parent = nullptr);
    ~TabBarController() override;

    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const;
    ViewController* selectedViewController() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    // The platform's bar; removing it gives the children the whole height.
    QWidget* tabBar() const { return m_bar; }
    bool isTabBarRemoved() const { return m_barRemoved; }
    void setTabBarRemoved(bool removed);
    // A navigation stack of a tab asks for the bar to be hidden while it shows a pushed screen.
    void setTabBarHiddenByPush(NavigationController* stack, bool hidden);
    bool isTabBarShown() const;

signals:
    void selectedIndexChanged(int index);

protected:
    QList<ViewController*> childViewControllersForAppearance() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void rebuildItems();

    QList<QPointer<ViewController>> m_controllers;
    int m_selected = -1;
    QWidget* m_content = nullptr;
    QWidget* m_bar = nullptr;
    bool m_barRemoved = false;
    QHash<const ViewController*, bool> m_hiddenByPush;
};

} // namespace platform
