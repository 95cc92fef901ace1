#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/ui/Button.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

namespace platform {
class LongPressGestureRecognizer;
class PanGestureRecognizer;
} // namespace platform

class BYListItem;
using BYItemGroup = std::shared_ptr<QList<BYListItem*>>;

// The editor's item geometry: four items a row, 16:9.
namespace BYEditorGeometry {
double itemWidth();
double itemHeight();
// The bottom of the upper group's rows, where the header "点击添加频道" goes.
int topViewMaxY(int upperCount);
} // namespace BYEditorGeometry

// One channel of the channel editor. Outside sort mode a transparent cover takes its taps; in sort
// mode the cover hides, a tap moves the channel between the groups and an upper one can be dragged.
// Every change goes to `operationBlock` as (operation, title, index): 0 select, 1 move to an index,
// 2 move to the end, 3 remove from the bar, 4 add to the bar.
class BYListItem final : public platform::Button {
    Q_OBJECT
public:
    static constexpr auto kSortNotification = "sortBtnClick";
    static constexpr auto kNoBadgeTitle = "推荐";
    static constexpr qint64 kAnimationMs = 300;
    static constexpr qint64 kLongPressMs = 1000;
    static constexpr qreal kLongPressMovement = 20;

    explicit BYListItem(QWidget* parent = nullptr);
    ~BYListItem() override;

    void setItemName(const QString& name);
    QString itemName() const { return m_itemName; }
    int location = 0;
    std::function<void()> longPressBlock;
    std::function<void(int operation, const QString& title, int index)> operationBlock;

    // The groups shared with the grid, and the header between them.
    void setGroups(BYItemGroup top, BYItemGroup bottom, BYItemGroup all);
    void setHitTextLabel(QWidget* header) { m_hitTextLabel = header; }

    QWidget* deleteBtn() const { return m_deleteBtn; }
    platform::Button* hiddenBtn() const { return m_hiddenBtn; }
    platform::PanGestureRecognizer* gesture() const { return m_gesture; }
    platform::LongPressGestureRecognizer* longGesture() const { return m_longGesture; }
    bool isPanAttached() const;

    void longPress();
    void sortButtonClick();
    void operationWithHidBtn();
    void operationWithoutHidBtn();
    void pangestureOperation();
    void changeFromTopToBottom();
    void changeFromBottomToTop();
    static bool whetherInAreaWithArray(const QList<BYListItem*>& upper, const QPointF& point);
    int TopViewMaxY() const;
    void animationForTopView();
    void animationForBottomView();
    void animationForWholeView();
    static void animationWithView(QWidget* view, const QRect& frame);
    // Where the upper and lower items at a position belong.
    static QRect upperFrame(int index);
    QRect lowerFrame(int index) const;
    // Moves the dragged item by the finger's movement and runs the drag's rules at the new centre.
    void dragTo(const QPointF& centre, bool began, bool ended);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBadge();
    void setBadgeShown(bool shown);
    void leaveGroup();
    QList<BYListItem*>& topView() const { return *m_topView; }
    QList<BYListItem*>& bottomView() const { return *m_bottomView; }

    QString m_itemName;
    QPointer<QWidget> m_deleteBtn;
    bool m_badgeShown = false;
    platform::Button* m_hiddenBtn = nullptr;
    platform::PanGestureRecognizer* m_gesture;
    platform::LongPressGestureRecognizer* m_longGesture;
    QPointer<QWidget> m_hitTextLabel;
    BYItemGroup m_topView;
    BYItemGroup m_bottomView;
    BYItemGroup m_allItems;
    platform::NotificationCenter::ObserverId m_observer = 0;
};
