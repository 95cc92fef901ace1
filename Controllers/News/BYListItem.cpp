/*
 * Lays out, drags and moves the items of two stacked channel groups whose lists the items share.
 * The location field says which group an item is in, 0 for the upper and 1 for the lower. A tap or
 * drag that changes the lists removes the item from both, inserts it into one, reports through
 * operationBlock and animates towards frames computed from list positions. setGroups must come
 * before any of that, and setItemName creates the cover, badge and observer that sort mode
 * toggles.
 */
#include "Controllers/News/BYListItem.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/Services.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/PanGestureRecognizer.h"

#include <QPainter>
#include <cmath>

namespace by_list_item_detail {
constexpr int kBadgeSide = 12;
constexpr int kBadgeOffset = -4;

int screenWidth()
{
    return platform::MainScreen::main().width();
}
} // namespace by_list_item_detail

namespace BYEditorGeometry {

// A 375 wide screen gives (375 - 35) / 4 = 85. The width is read again on each call, so frames
// follow the current screen.
double itemWidth()
{
    return (by_list_item_detail::screenWidth() - 20 - 15) / 4.0;
}

// For an 85 wide item this is 47.8125; the fraction is kept so that rounding waits for the
// finished frame.
double itemHeight()
{
    return itemWidth() * 9 / 16;
}

// Rows round up, and an empty group still counts as one because -1 / 4 truncates to 0. With 85
// wide items a row takes 57.8125, so four items end at 67 and five at 125 after the cut to int.
int topViewMaxY(int upperCount)
{
    return int(((upperCount - 1) / 4 + 1) * (itemHeight() + 10) + 10);
}

} // namespace BYEditorGeometry

BYListItem::BYListItem(QWidget* parent)
    : platform::Button(parent)
    , m_gesture(new platform::PanGestureRecognizer(this))
    , m_longGesture(new platform::LongPressGestureRecognizer(this))
{
    // Connecting does not start dragging: the pan recognizer is attached later, by longPress,
    // sortButtonClick or operationWithoutHidBtn.
    connect(m_gesture, &platform::GestureRecognizer::triggered, this, [this] { pangestureOperation(); });
    // The recognizer also triggers for later states of the same press, so the test for Began makes
    // one press act once.
    connect(m_longGesture, &platform::GestureRecognizer::triggered, this, [this] {
        if (m_longGesture->state() == platform::GestureRecognizer::State::Began)
            longPress();
    });
}

// The observer's callback captures this, so it has to go. The badge is a child of the item's
// parent and would outlive the item; if the parent destroyed it first, the QPointer is null and
// delete does nothing.
BYListItem::~BYListItem()
{
    if (m_observer)
        platform::Services::notifications().removeObserver(m_observer);
    delete m_deleteBtn;
}

void BYListItem::setGroups(BYItemGroup top, BYItemGroup bottom, BYItemGroup all)
{
    m_topView = std::move(top);
    m_bottomView = std::move(bottom);
    m_allItems = std::move(all);
}

// Call this once per item and after it has a parent: it connects signals, creates the cover and
// registers the observer, and the badge is made only when there is a parent to hold it.
void BYListItem::setItemName(const QString& name)
{
    namespace d = by_list_item_detail;
    m_itemName = name;
    setTitle(name);
    setTitleColor(NewsStyle::kTitleGrey);
    setTitleFont(AppStyle::systemFont(17));
    setCornerRadius(3);
    setBackgroundColor(Palette::kWhite);
    connect(this, &QAbstractButton::clicked, this, &BYListItem::operationWithoutHidBtn);
    m_longGesture->setMinimumPressDurationMs(kLongPressMs);
    m_longGesture->setAllowableMovement(kLongPressMovement);
    m_longGesture->attach(this);
    if (name != QString::fromUtf8(kNoBadgeTitle) && parentWidget()) {
        // The badge overhangs the item's corner, so it lives beside the item and follows it.
        auto* badge
            = imageView(parentWidget(), QStringLiteral("delete@3x.png"), QRect(0, 0, d::kBadgeSide, d::kBadgeSide));
        fillBackground(badge, Palette::kNewsGrey);
        badge->setStyleSheet(NewsStyle::roundBadgeSheet(d::kBadgeSide));
        // The badge lies above the item's corner, so without this it would take the taps meant for
        // the item.
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->hide();
        m_deleteBtn = badge;
        placeBadge();
    }
    // As a child covering the whole item, the cover receives the clicks while shown; the item's
    // own clicked signal gets them once it is hidden.
    m_hiddenBtn = new platform::Button(this);
    m_hiddenBtn->setGeometry(rect());
    m_hiddenBtn->setAccessibleName(name);
    connect(m_hiddenBtn, &QAbstractButton::clicked, this, &BYListItem::operationWithHidBtn);
    m_hiddenBtn->show();
    // Registered after the cover exists, because sortButtonClick uses m_hiddenBtn without a null
    // test.
    m_observer = platform::Services::notifications().addObserver(
        kSortNotification, this, [this](const platform::Notification&) { sortButtonClick(); });
}

bool BYListItem::isPanAttached() const
{
    return m_gesture->view() == this;
}

// The flag is kept even for an item without a badge, so sortButtonClick can toggle it the same way
// for both.
void BYListItem::setBadgeShown(bool shown)
{
    m_badgeShown = shown;
    if (m_deleteBtn) {
        m_deleteBtn->setVisible(shown);
        m_deleteBtn->raise();
    }
}

void BYListItem::placeBadge()
{
    namespace d = by_list_item_detail;
    if (m_deleteBtn)
        m_deleteBtn->move(x() + d::kBadgeOffset, y() + d::kBadgeOffset);
}

// Runs for animation steps and drags too, which is how the badge keeps up with an item that is not
// its parent.
void BYListItem::moveEvent(QMoveEvent* event)
{
    platform::Button::moveEvent(event);
    placeBadge();
}

void BYListItem::resizeEvent(QResizeEvent* event)
{
    platform::Button::resizeEvent(event);
    // A resize can arrive before setItemName has made the cover.
    if (m_hiddenBtn)
        m_hiddenBtn->setGeometry(rect());
    placeBadge();
}

// Does nothing when the cover is hidden, since sort mode is then already on. An upper item becomes
// draggable straight from the press.
void BYListItem::longPress()
{
    if (!m_hiddenBtn || m_hiddenBtn->isHidden())
        return;
    if (longPressBlock)
        longPressBlock();
    if (location == 0)
        m_gesture->attach(this);
}

void BYListItem::sortButtonClick()
{
    if (location == 0)
        setBadgeShown(!m_badgeShown);
    // isHidden reflects the explicit hide and not whether the parent is on screen, so the toggle
    // also works in an editor that is not shown.
    m_hiddenBtn->setVisible(m_hiddenBtn->isHidden());
    // Detaching first leaves the item undraggable when sort mode ends; the pan returns only for an
    // upper item whose cover has just been hidden.
    m_gesture->detach();
    if (m_hiddenBtn->isHidden() && location == 0)
        m_gesture->attach(this);
}

// A tap outside sort mode selects an upper item or moves a lower one up. The moved item gets no
// badge or pan here, as those belong to sort mode.
void BYListItem::operationWithHidBtn()
{
    if (location == 0) {
        setTitleColor(Palette::kRed);
        if (operationBlock)
            operationBlock(0, m_itemName, 0);
        animationForWholeView();
    } else {
        changeFromBottomToTop();
    }
}

void BYListItem::operationWithoutHidBtn()
{
    if (location == 0) {
        changeFromTopToBottom();
    } else {
        // The item joins the upper group during sort mode, so it needs the badge and pan that
        // sortButtonClick gave the others.
        setBadgeShown(true);
        m_gesture->attach(this);
        changeFromBottomToTop();
    }
}

// Clearing both lists before an insert keeps an item from appearing twice; removeAll does nothing
// in the list that lacks it.
void BYListItem::leaveGroup()
{
    topView().removeAll(this);
    bottomView().removeAll(this);
}

// The item goes to the front of the lower group. Location and lists are updated before
// operationBlock runs, so the callback sees the new state.
void BYListItem::changeFromTopToBottom()
{
    leaveGroup();
    bottomView().insert(0, this);
    location = 1;
    setBadgeShown(false);
    m_gesture->detach();
    if (operationBlock)
        operationBlock(3, m_itemName, 0);
    animationForWholeView();
}

void BYListItem::changeFromBottomToTop()
{
    leaveGroup();
    topView().push_back(this);
    location = 0;
    if (operationBlock)
        operationBlock(4, m_itemName, 0);
    animationForWholeView();
}

// Full rows accept the whole screen width, the last row only its occupied columns. With 85 wide
// items and six of them, full is 1 and last is 2: y up to 67.8 takes any x on screen, and y up to
// 125.6 takes x up to 200. An empty list gives full 0 and last 4, one whole row.
bool BYListItem::whetherInAreaWithArray(const QList<BYListItem*>& upper, const QPointF& point)
{
    const double iw = BYEditorGeometry::itemWidth();
    const double ih = BYEditorGeometry::itemHeight();
    const int n = int(upper.size());
    const int full = (n - 1) / 4;
    const int last = n % 4 == 0 ? 4 : n % 4;
    const double x = point.x();
    const double y = point.y();
    const double fullBottom = full * (ih + 10) + 10;
    if (x > 0 && y > 0 && x <= by_list_item_detail::screenWidth() && y <= fullBottom)
        return true;
    return x > 0 && x <= last * (iw + 10) + 10 && y > fullBottom && y <= (full + 1) * (ih + 10) + 10;
}

int BYListItem::TopViewMaxY() const
{
    return BYEditorGeometry::topViewMaxY(int(topView().size()));
}

// With 85 wide items, index 5 is column 1 of row 1: x = 95 + 10 = 105 and y = 57.8125 + 10,
// rounded to 68.
QRect BYListItem::upperFrame(int index)
{
    const double iw = BYEditorGeometry::itemWidth();
    const double ih = BYEditorGeometry::itemHeight();
    return QRectF((index % 4) * (iw + 10) + 10, (index / 4) * (ih + 10) + 10, iw, ih).toRect();
}

// Depends on the size of the upper group, so lower items shift when that group gains or loses a
// row: with five upper items of width 85 the first one starts at 125 + 50 = 175.
QRect BYListItem::lowerFrame(int index) const
{
    const double iw = BYEditorGeometry::itemWidth();
    const double ih = BYEditorGeometry::itemHeight();
    return QRectF((index % 4) * (iw + 10) + 10, TopViewMaxY() + 50 + (index / 4) * (ih + 10), iw, ih).toRect();
}

void BYListItem::animationWithView(QWidget* view, const QRect& frame)
{
    const QRect from = view->geometry();
    // The view may be deleted while the animation runs, so the step holds a QPointer and not the
    // bare pointer.
    QPointer<QWidget> target(view);
    platform::Animation::run(view, kAnimationMs, [target, from, frame](double t) {
        if (!target)
            return;
        auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        target->setGeometry(mix(from.x(), frame.x()), mix(from.y(), frame.y()), mix(from.width(), frame.width()),
            mix(from.height(), frame.height()));
    });
}

// Skips this item, which is under the finger during a drag and would otherwise be pulled to its
// slot.
void BYListItem::animationForTopView()
{
    for (int i = 0; i < topView().size(); ++i)
        if (topView()[i] != this)
            animationWithView(topView()[i], upperFrame(i));
}

void BYListItem::animationForBottomView()
{
    for (int i = 0; i < bottomView().size(); ++i)
        if (bottomView()[i] != this)
            animationWithView(bottomView()[i], lowerFrame(i));
    if (m_hitTextLabel)
        animationWithView(m_hitTextLabel, QRect(0, TopViewMaxY(), by_list_item_detail::screenWidth(), 30));
}

void BYListItem::animationForWholeView()
{
    for (int i = 0; i < topView().size(); ++i)
        animationWithView(topView()[i], upperFrame(i));
    for (int i = 0; i < bottomView().size(); ++i)
        animationWithView(bottomView()[i], lowerFrame(i));
    if (m_hitTextLabel)
        animationWithView(m_hitTextLabel, QRect(0, TopViewMaxY(), by_list_item_detail::screenWidth(), 30));
}

void BYListItem::pangestureOperation()
{
    const QPointF moved = m_gesture->translationInView(parentWidget());
    // Resetting the translation makes the next call deliver just the movement since this one;
    // otherwise earlier movement would be added again.
    m_gesture->setTranslation(QPointF(), parentWidget());
    const QPointF centre = QRectF(geometry()).center() + moved;
    const auto state = m_gesture->state();
    dragTo(centre, state == platform::GestureRecognizer::State::Began,
        state == platform::GestureRecognizer::State::Ended || state == platform::GestureRecognizer::State::Cancelled);
}

// Moves the item, then reorders the lists while the drag is still going on. Start and end return
// early: the start only enlarges the item, and the end sends all items to their slots.
void BYListItem::dragTo(const QPointF& centre, bool began, bool ended)
{
    raise();
    QRectF frame(geometry());
    frame.moveCenter(centre);
    setGeometry(frame.toRect());
    if (began) {
        // Two pixels on each side mark the item as lifted. Later steps keep the current size, and
        // the closing animation restores it.
        setGeometry(geometry().adjusted(-2, -2, 2, 2));
        return;
    }
    if (ended) {
        animationForWholeView();
        return;
    }
    const double iw = BYEditorGeometry::itemWidth();
    const double ih = BYEditorGeometry::itemHeight();
    const double x = centre.x();
    const double y = centre.y();
    if (whetherInAreaWithArray(topView(), centre)) {
        // Column 0 reaches to iw + 20 and the others are iw + 10 wide. With iw 85, x = 250 gives
        // int(145 / 95) + 1 = 2.
        const int column = x <= iw + 20 ? 0 : int((x - iw - 20) / (iw + 10)) + 1;
        const int row = y <= ih + 20 ? 0 : int((y - ih - 20) / (ih + 10)) + 1;
        int index = column + 4 * row;
        // The first place stays with the first channel.
        if (index == 0)
            index = 1;
        leaveGroup();
        // Clamped after leaveGroup because removing the item shortens the list: dragging past the
        // last of six items must insert at 5, not 6.
        index = std::min(index, int(topView().size()));
        topView().insert(index, this);
        animationForTopView();
        if (operationBlock)
            operationBlock(1, m_itemName, index);
    } else if (y < TopViewMaxY() + 50) {
        // Between the last upper slots and the lower group the item goes to the end of the upper
        // one.
        leaveGroup();
        topView().push_back(this);
        animationForTopView();
        if (operationBlock)
            operationBlock(2, m_itemName, 0);
    } else if (y > TopViewMaxY() + 50) {
        // Below the header area the item leaves the upper group at once, without waiting for the
        // finger to lift, and the pan is detached.
        changeFromTopToBottom();
    }
}
