#pragma once

#include "Platform/ui/Animation.h"
#include "Platform/ui/TabBarController.h"

#include <QList>
#include <QPointer>
#include <functional>

class TabbarButton;

// The centre of the main UI: four tabs, each in a BaseNaviViewController, under the app's own 49-point
// bar (the platform's bar is removed). The bar slides out of sight while a pushed screen shows and
// back when the first screen of the tab returns. The first tab's button carries the chat list's
// unread badge.
class BaseTabBarViewController final : public platform::TabBarController {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 49;
    static constexpr qint64 kSlideMs = 300;
    static constexpr int kTabCount = 4;
    static constexpr int kCellTagBase = 100;
    static constexpr int kButtonTagBase = 200;
    static constexpr int kButtonWidth = 60;

    // The first screen of each of the four tabs (chat list, orders, services or clinic, profile),
    // made for the signed-in role; the application knows the areas, the tab bar does not.
    using TabRoots = std::function<QList<platform::ViewController*>(bool isDoctor)>;

    explicit BaseTabBarViewController(TabRoots makeRoots, QWidget* parent = nullptr);
    ~BaseTabBarViewController() override;

    // The same as a tap on that tab's button.
    void selectBtnIndex(int index);
    void selectedTab(TabbarButton* button);
    TabbarButton* chatListButton() const { return m_chatListButton; }

    void hideBgView();
    void showBgView();

    QWidget* bgView() const { return m_bgView; }
    const QList<TabbarButton*>& btnArray() const { return m_btnArray; }
    TabbarButton* selectedBtn() const { return m_selectedBtn; }
    // The cell with the tag (100 + index).
    QWidget* cellWithTag(int tag) const;

    static const QColor kSelectedCellColor;
    static const QColor kHairlineColor;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void slideBar(double toOffset, bool hideWhenDone);
    void placeBar();

    TabRoots m_makeRoots;
    QWidget* m_bgView = nullptr;
    QList<QWidget*> m_cells;
    QList<TabbarButton*> m_btnArray;
    TabbarButton* m_selectedBtn = nullptr;
    TabbarButton* m_chatListButton = nullptr;
    double m_barOffset = 0; // how far the bar is slid down
    platform::Animation::Id m_slide = 0;
};
