/*
 * Draws the bar and lays out what the top navigation item puts on it. A new item, a change in the
 * current one, a resize and a new style all end in relayout, which recomputes the whole
 * arrangement from the stored state. Custom widgets are only lent to the bar: relayout takes them
 * in through lend, notes their owner in m_lent and parks them with that owner once they no longer
 * belong. The look is one shared style, and a list of living bars lets a style change reach each
 * of them.
 */
#include "Platform/ui/NavigationBar.h"

#include "Platform/ui/Palette.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {

// Built on the first call, not at program start, because the title font is derived from the
// application's font.
NavigationBar::Style& sharedStyle()
{
    static NavigationBar::Style style = [] {
        NavigationBar::Style s;
        s.barTint = platform::palette::kNavigationBar;
        s.tint = platform::palette::kSystemBlue;
        s.titleFont = QApplication::font();
        s.titleFont.setPixelSize(17);
        s.titleFont.setBold(true);
        s.titleColor = platform::palette::kBlack;
        return s;
    }();
    return style;
}

// Bars enter in their constructor and leave in their destructor. The pointers are guarded, so
// setAppearance can sweep out null entries before it walks the list.
QList<QPointer<NavigationBar>>& liveBars()
{
    static QList<QPointer<NavigationBar>> bars;
    return bars;
}

class BarBackground final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), NavigationBar::appearance().barTint);
        // The hairline under the bar.
        p.fillRect(
            QRectF(0, height() - 0.5, width(), 0.5), platform::palette::withAlpha(platform::palette::kBlack, 60));
    }
};

// The chevron of the back button, kept apart so a transition can fade it on its own.
class BackIndicator final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(NavigationBar::appearance().tint, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        const qreal h = height();
        QPainterPath path;
        path.moveTo(width() - 3, 2.5);
        path.lineTo(3, h / 2);
        path.lineTo(width() - 3, h - 2.5);
        p.drawPath(path);
    }
};

class BackButton final : public QAbstractButton {
public:
    explicit BackButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        // The chevron is a separate child widget, so it must let mouse events through, or a click
        // on it would not reach the button.
        m_indicator = new BackIndicator(this);
        m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_indicator->setGeometry(0, 0, 13, 21);
        setAccessibleName(QStringLiteral("返回"));
    }
    QWidget* indicator() const { return m_indicator; }
    // Text starts at 21: the 13 wide chevron plus a gap of 8. paintEvent uses the same offset and
    // the same 17 pixel font, so at this width the text is not cut; change them together.
    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(17);
        return QSize(21 + QFontMetrics(f).horizontalAdvance(text()), NavigationBar::kBarHeight);
    }

protected:
    void resizeEvent(QResizeEvent*) override { m_indicator->move(0, (height() - m_indicator->height()) / 2); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor c = NavigationBar::appearance().tint;
        // Only the text dims while pressed; the chevron paints itself in the full tint.
        if (isDown())
            c.setAlphaF(0.4);
        QFont f = font();
        f.setPixelSize(17);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRect(21, 0, width() - 21, height()), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(f).elidedText(text(), Qt::ElideRight, width() - 21));
    }

private:
    QWidget* m_indicator;
};

} // namespace

NavigationBar::Style NavigationBar::appearance()
{
    return sharedStyle();
}

void NavigationBar::setAppearance(const Style& style)
{
    // Stored before the loop, because applyStyle reads the style back through appearance().
    sharedStyle() = style;
    liveBars().removeAll(nullptr);
    for (const auto& bar : std::as_const(liveBars()))
        bar->applyStyle();
}

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
{
    m_background = new BarBackground(this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_backButton = new BackButton(this);
    m_backButton->hide();
    connect(m_backButton, &QAbstractButton::clicked, this, &NavigationBar::backRequested);
    // Registered before the first applyStyle; from here on setAppearance reaches this bar too.
    liveBars().push_back(this);
    applyStyle();
    resize(parent ? parent->width() : 375, kHeight);
}

// Qt deletes a widget's children along with it, so the lent widgets must be handed back here,
// before the base destructor runs.
NavigationBar::~NavigationBar()
{
    liveBars().removeAll(this);
    // Lent widgets go back to their screens, which own them.
    for (const auto& [item, widget] : std::as_const(m_lent))
        if (item && widget)
            item->park(widget);
}

QWidget* NavigationBar::backIndicatorView() const
{
    // The cast holds because the constructor puts nothing but a BackButton into m_backButton.
    return static_cast<BackButton*>(m_backButton)->indicator();
}

void NavigationBar::applyStyle()
{
    const Style s = appearance();
    m_titleLabel->setFont(s.titleFont);
    QPalette pal = m_titleLabel->palette();
    // QLabel paints its plain text in the WindowText colour.
    pal.setColor(QPalette::WindowText, s.titleColor);
    m_titleLabel->setPalette(pal);
    m_background->update();
    m_backButton->update();
    backIndicatorView()->update();
    relayout();
}

void NavigationBar::setItems(NavigationItem* top, bool hasBack, const QString& backTitle)
{
    // Connects only when the item really changes, so setting the same one twice doesn't make
    // relayout run twice per change. The old item is cut off so that its later changes no longer
    // move this bar.
    if (m_top != top) {
        if (m_top)
            disconnect(m_top, nullptr, this, nullptr);
        m_top = top;
        if (top)
            connect(top, &NavigationItem::changed, this, &NavigationBar::relayout);
    }
    m_hasBack = hasBack;
    m_backTitle = backTitle;
    relayout();
}

void NavigationBar::resizeEvent(QResizeEvent*)
{
    relayout();
}

void NavigationBar::lend(QWidget* widget)
{
    if (!widget)
        return;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    // setParent hides a widget, so it has to be shown again after the move.
    widget->show();
    widget->raise();
    // Records the current top as the owner, so m_top must already be the item this widget came
    // from.
    m_lent.push_back({ m_top, widget });
}

// Works in a fixed order: return old widgets, place the left side, place the right side, then fit
// the title between the two edges they leave.
void NavigationBar::relayout()
{
    m_background->setGeometry(0, 0, width(), height());
    m_background->lower();

    NavigationItem* item = m_top;
    QWidget* left = item ? item->leftBarButtonItem() : nullptr;
    QWidget* right = item ? item->rightBarButtonItem() : nullptr;
    QWidget* titleView = item ? item->titleView() : nullptr;

    // Widgets that no longer belong on the bar go back to their item.
    const auto lent = m_lent;
    // Emptied here and refilled by the lend calls below, so a widget that stays on the bar is
    // listed once and not once per layout.
    m_lent.clear();
    for (const auto& [owner, widget] : lent) {
        if (!widget)
            continue;
        if (owner == item && (widget == left || widget == right || widget == titleView))
            continue;
        // If the item is gone there is no one to park the widget with, so the bar deletes it.
        if (owner)
            owner->park(widget);
        else
            widget->deleteLater();
    }

    const int barTop = kStatusStripHeight;
    // Centres within the 44 high bar below the strip: a height of 30 gives 20 + (44 - 30) / 2 =
    // 27.
    auto centreY = [barTop](int h) { return barTop + (kBarHeight - h) / 2; };
    int leftEdge = kSideMargin / 2;
    int rightEdge = width() - kSideMargin / 2;

    // A left item takes the place of the back button, even when there is a screen below.
    if (left) {
        lend(left);
        const QSize s = left->size();
        left->move(kSideMargin, centreY(s.height()));
        leftEdge = kSideMargin + s.width();
        m_backButton->hide();
    } else if (m_hasBack && item && !item->hidesBackButton()) {
        const QString text = m_backTitle.isEmpty() ? QStringLiteral("返回") : m_backTitle;
        m_backButton->setText(text);
        // A long title may take at most a third of the bar, 125 of 375; the button's own painting
        // elides the rest.
        const int w = std::min(m_backButton->sizeHint().width(), width() / 3);
        m_backButton->setGeometry(8, barTop, w, kBarHeight);
        m_backButton->show();
        leftEdge = 8 + w;
    } else {
        m_backButton->hide();
    }

    if (right) {
        lend(right);
        const QSize s = right->size();
        right->move(width() - kSideMargin - s.width(), centreY(s.height()));
        rightEdge = width() - kSideMargin - s.width();
    }

    // The title is centred on the bar and kept clear of the items.
    const int half = std::max(0, std::min(width() / 2 - leftEdge, rightEdge - width() / 2) - 6);
    // half is the room on the tighter side of the centre, less a gap of 6. On a 375 wide bar with
    // a back button 60 wide, leftEdge is 68 and the sides have 119 and 180, so half is 113 and the
    // title gets 226. It is 0 when the items reach the middle.
    if (titleView) {
        lend(titleView);
        m_titleLabel->hide();
        int w = titleView->width();
        // A label may hold more text than its current width shows, so its size hint can widen it,
        // still within 2 * half.
        if (auto* label = qobject_cast<QLabel*>(titleView))
            w = std::max(w, label->sizeHint().width());
        w = std::min(w, 2 * half);
        // A title view without a height gets the full height of the bar.
        const int h = titleView->height() > 0 ? std::min(titleView->height(), kBarHeight) : kBarHeight;
        titleView->setGeometry(width() / 2 - w / 2, centreY(h), w, h);
    } else {
        const QString title = item ? item->title() : QString();
        m_titleLabel->setText(QFontMetrics(m_titleLabel->font()).elidedText(title, Qt::ElideRight, 2 * half));
        m_titleLabel->setGeometry(width() / 2 - half, barTop, 2 * half, kBarHeight);
        m_titleLabel->setVisible(!title.isEmpty());
    }
    // lend raised the items, so these two are brought back above them.
    m_titleLabel->raise();
    m_backButton->raise();
}

} // namespace platform
