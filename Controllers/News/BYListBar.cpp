/*
 * Lays channel titles out in a row, moves an underline to the chosen one and slides the row along
 * for titles far to the right. Taps and selections made by the owner go through itemClick(), which
 * reports a change of choice and starts the animations. Titles, ids and buttons sit in parallel
 * lists joined by position, so moves and removals are applied to each of them. After a move,
 * resetFrame() has to place the buttons before the underline is sent to its target. Scrolling
 * shifts m_content inside the bar by the negative of m_offset.
 */
#include "Controllers/News/BYListBar.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/PanGestureRecognizer.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace by_list_bar_detail {
constexpr int kUnderlineX = 10;
constexpr int kUnderlineWidth = 46;
constexpr int kUnderlineHeight = 3;
constexpr double kFirstX = 20;
// Wider than the dot, which sits in this space directly after its title.
constexpr double kGap = 32;
constexpr int kDotSide = 10;
constexpr int kDotY = 10;
// Fewer subviews than this (the underline and the titles) fit on the screen and never scroll.
constexpr int kScrollingSubviews = 6;
} // namespace by_list_bar_detail

BYListBar::BYListBar(QWidget* parent)
    : QWidget(parent)
    , m_content(new QWidget(this))
    , m_pan(new platform::PanGestureRecognizer(this))
{
    m_pan->attach(this);
    connect(m_pan, &platform::GestureRecognizer::triggered, this, [this] { panned(); });
}

BYListBar::~BYListBar()
{
    // The steps of both animations capture this and move child widgets, so they are stopped before
    // the bar is torn down.
    platform::Animation::stop(m_underline);
    platform::Animation::stop(m_scroll);
}

QRectF BYListBar::calculateSizeWithFont(int fontSize, const QString& text)
{
    const QFontMetricsF metrics(AppStyle::systemFont(fontSize));
    return QRectF(0, 0, metrics.horizontalAdvance(text), metrics.height());
}

QWidget* BYListBar::dotOf(platform::Button* button)
{
    // The button's property holds a pointer to its dot. A null button or a missing property gives
    // null.
    return button ? qobject_cast<QWidget*>(button->property(kDotProperty).value<QObject*>()) : nullptr;
}

void BYListBar::placeDot(platform::Button* button)
{
    if (QWidget* dot = dotOf(button))
        dot->move(button->x() + button->width(), dot->y());
}

void BYListBar::setVisibleItemList(const QStringList& titles)
{
    namespace d = by_list_bar_detail;
    m_visibleItemList = titles;
    if (m_built)
        return;
    m_built = true;
    // The underline must exist before the titles are made, because the first of them calls
    // itemClick(), which reads its geometry.
    m_btnBackView = new QWidget(m_content);
    m_btnBackView->setGeometry(d::kUnderlineX, height() - d::kUnderlineHeight, d::kUnderlineWidth, d::kUnderlineHeight);
    fillBackground(m_btnBackView, NewsStyle::kGreen);
    m_btnBackView->show();
    m_maxWidth = d::kFirstX;
    fillBackground(this, Palette::kWhite);
    for (int i = 0; i < titles.size(); ++i)
        makeItemWithTitle(titles[i], i);
    setContentSize(QSize(int(std::ceil(m_maxWidth)), height()));
}

void BYListBar::makeItemWithTitle(const QString& title, int tag)
{
    namespace d = by_list_bar_detail;
    const double w = calculateSizeWithFont(kTitleFontSize, title).width();
    auto* button = new platform::Button(m_content);
    button->setGeometry(QRectF(m_maxWidth, 0, w, height()).toRect());
    button->setTitleFont(AppStyle::systemFont(kTitleFontSize));
    button->setTitle(title);
    button->setTitleColor(NewsStyle::kTitleGrey);
    button->setTitleColor(NewsStyle::kTitleGrey, platform::Button::State::Highlighted);
    connect(button, &QAbstractButton::clicked, this, [this, button] { itemClick(button); });
    // Kept as a double, so rounding each frame does not add up along the row. A first title 34
    // wide starts at 20 and the next one at 20 + 34 + 32 = 86.
    m_maxWidth += w + d::kGap;
    m_btnLists.push_back(button);
    button->show();
    // The dot sits just right of the title, outside the button's own area, so it is the button's
    // neighbour (a child would be clipped away) and follows it.
    QLabel* dot = imageView(m_content, QStringLiteral("dot@2x.png"), QRect(0, d::kDotY, d::kDotSide, d::kDotSide));
    dot->setProperty(kDotProperty, kDotTag);
    button->setProperty(kDotProperty, QVariant::fromValue<QObject*>(dot));
    // The dot is not the button's child, so its deletion has to be tied to the button's.
    connect(button, &QObject::destroyed, dot, &QObject::deleteLater);
    placeDot(button);
    dot->show();
    // While the bar is being built, the first title is marked as chosen here, so the itemClick()
    // below only places the underline and reports nothing.
    if (!m_btnSelect) {
        button->setTitleColor(NewsStyle::kGreen);
        m_btnSelect = button;
    }
    if (tag == 0)
        itemClick(button);
    setContentSize(QSize(int(std::ceil(m_maxWidth)), height()));
}

int BYListBar::findIndexOfListsWithTitle(const QString& title) const
{
    // An unknown title maps to the first position, not to -1.
    const qsizetype index = m_visibleItemList.indexOf(title);
    return index < 0 ? 0 : int(index);
}

int BYListBar::subviewCount() const
{
    return int(m_btnLists.size()) + (m_btnBackView ? 1 : 0);
}

void BYListBar::itemClick(platform::Button* button)
{
    namespace d = by_list_bar_detail;
    if (!button)
        return;
    // Clicking the title already chosen reports nothing but still runs the underline;
    // switchPositionWithItemName() relies on this.
    if (button != m_btnSelect) {
        if (m_btnSelect)
            m_btnSelect->setTitleColor(NewsStyle::kTitleGrey);
        button->setTitleColor(NewsStyle::kGreen);
        m_btnSelect = button;
        if (m_listBarItemClickBlock) {
            const QString title = button->title();
            const int index = findIndexOfListsWithTitle(title);
            // A title the editor added has no id: it reports channel 0.
            const int channelId = index < m_visibleIndexM.size() ? m_visibleIndexM[index].toInt() : 0;
            m_listBarItemClickBlock(title, index, channelId);
        }
    }
    // A new click replaces animations still running. The underline then starts from wherever the
    // stopped one left it.
    platform::Animation::stop(m_underline);
    platform::Animation::stop(m_scroll);
    const QRect from = m_btnBackView->geometry();
    const QRect to(button->x(), from.y(), button->width(), from.height());
    // The button may be removed before the animation ends, so the closing step checks this pointer
    // first.
    QPointer<platform::Button> target(button);
    m_underline = platform::Animation::run(
        this, kAnimationMs,
        [this, from, to](double t) {
            m_btnBackView->setGeometry(int(std::lround(from.x() + (to.x() - from.x()) * t)), to.y(),
                int(std::lround(from.width() + (to.width() - from.width()) * t)), to.height());
        },
        [this, target] {
            m_underline = 0;
            // The underline counts as one subview, so the row starts to scroll from five titles
            // on.
            if (!target || subviewCount() < d::kScrollingSubviews)
                return;
            const int x = target->x();
            const int contentWidth = m_contentSize.width();
            const int screenWidth = platform::MainScreen::main().width();
            int offset = 0;
            // With a screen 375 wide and content 900 wide, a title at x = 100 scrolls to 0, one at
            // 300 to 100, and one at 720 to 550.
            if (x >= screenWidth - 150 && x < contentWidth - 200)
                offset = x - 200;
            else if (x >= contentWidth - 200)
                offset = contentWidth - 350;
            setContentOffset(QPoint(offset, 0), true);
        });
}

void BYListBar::itemClickByScrollerWithIndex(int index)
{
    if (index >= 0 && index < m_btnLists.size())
        itemClick(m_btnLists[index]);
}

void BYListBar::operationFromBlock(int operation, const QString& itemName, int index)
{
    // 0 chooses a title and tells the owner through m_arrowChange, 1 moves it to an index, 2 moves
    // it to the end, 3 removes it and 4 appends it.
    switch (operation) {
    case 0:
        itemClick(m_btnLists.value(findIndexOfListsWithTitle(itemName)));
        if (m_arrowChange)
            m_arrowChange();
        break;
    case 1:
        switchPositionWithItemName(itemName, index);
        break;
    case 2:
        switchPositionWithItemName(itemName, int(m_visibleItemList.size()) - 1);
        break;
    case 3:
        // If the chosen title is not the first, the choice passes to the first one while the
        // outgoing button still exists and can be greyed.
        if (m_btnSelect && m_btnSelect->title() == itemName)
            itemClick(m_btnLists.value(0));
        removeItemWithTitle(itemName);
        resetFrame();
        break;
    case 4:
        m_visibleItemList.push_back(itemName);
        makeItemWithTitle(itemName, index);
        break;
    default:
        break;
    }
}

void BYListBar::switchPositionWithItemName(const QString& itemName, int index)
{
    const qsizetype from = m_visibleItemList.indexOf(itemName);
    if (from < 0)
        return;
    // An index past the end means the last place: 9 in a row of four titles becomes 3.
    const int to = std::clamp(index, 0, int(m_visibleItemList.size()) - 1);
    m_visibleItemList.move(from, to);
    // The id list can be shorter than the titles, since appended titles bring no id; it is
    // reordered only when both positions exist in it.
    if (from < m_visibleIndexM.size() && to < m_visibleIndexM.size())
        m_visibleIndexM.move(from, to);
    if (from < m_btnLists.size() && to < m_btnLists.size())
        m_btnLists.move(from, to);
    // The buttons are placed first, because itemClick() takes the underline's target from the
    // chosen button's new position.
    resetFrame();
    itemClick(m_btnSelect);
}

void BYListBar::removeItemWithTitle(const QString& title)
{
    const qsizetype index = m_visibleItemList.indexOf(title);
    if (index < 0)
        return;
    if (index < m_btnLists.size()) {
        platform::Button* button = m_btnLists.takeAt(index);
        if (button == m_btnSelect)
            m_btnSelect = nullptr;
        // Deletion is deferred to the event loop, so the dot and the button are hidden now to
        // vanish at once.
        if (QWidget* dot = dotOf(button))
            dot->hide();
        button->hide();
        button->deleteLater();
    }
    m_visibleItemList.removeAt(index);
    if (index < m_visibleIndexM.size())
        m_visibleIndexM.removeAt(index);
}

void BYListBar::resetFrame()
{
    namespace d = by_list_bar_detail;
    m_maxWidth = d::kFirstX;
    for (int i = 0; i < m_visibleItemList.size() && i < m_btnLists.size(); ++i) {
        const double w = calculateSizeWithFont(kTitleFontSize, m_visibleItemList[i]).width();
        m_btnLists[i]->setGeometry(QRectF(m_maxWidth, 0, w, height()).toRect());
        placeDot(m_btnLists[i]);
        m_maxWidth += w + d::kGap;
    }
    setContentSize(QSize(int(std::ceil(m_maxWidth)), height()));
}

void BYListBar::setContentSize(const QSize& size)
{
    m_contentSize = size;
    // Never narrower than the bar, even when the titles take less room.
    m_content->resize(std::max(size.width(), width()), height());
}

void BYListBar::setContentOffset(const QPoint& offset, bool animated)
{
    // A position set directly also cancels a running scroll, which would otherwise overwrite it on
    // its next step.
    platform::Animation::stop(m_scroll);
    m_scroll = 0;
    if (!animated) {
        m_offset = offset;
        m_content->move(-offset);
        return;
    }
    const QPoint from = m_offset;
    m_scroll = platform::Animation::run(this, kAnimationMs, [this, from, offset](double t) {
        m_offset = QPoint(int(std::lround(from.x() + (offset.x() - from.x()) * t)), 0);
        m_content->move(-m_offset);
    });
}

void BYListBar::panned()
{
    switch (m_pan->state()) {
    case platform::GestureRecognizer::State::Began:
        platform::Animation::stop(m_scroll);
        m_panStart = m_offset;
        [[fallthrough]];
    case platform::GestureRecognizer::State::Changed: {
        // The furthest offset shows the end of the content: 900 of content in a bar 335 wide
        // allows 0 to 565. From a start of 100, dragging 30 to the left gives 130.
        const int maxX = std::max(0, m_contentSize.width() - width());
        const int x = int(std::lround(m_panStart.x() - m_pan->translationInView(this).x()));
        setContentOffset(QPoint(std::clamp(x, 0, maxX), 0));
        break;
    }
    default:
        break;
    }
}

void BYListBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The content follows the bar's new size but keeps room for all the titles.
    m_content->resize(std::max(m_contentSize.width(), width()), height());
}
