/*
 * Shows one table row as a mix of child widgets and direct painting. Labels sit in a content
 * widget and the hairlines are widgets too, while the background, the built-in accessory and the
 * editing circle are painted on the cell itself. Setters that affect geometry store their value
 * and call layoutSubviews(), which works out the rectangles afresh from the current state; setters
 * that affect only colours or flags call update(). paintEvent() reads the same state, so the
 * widths reserved by accessoryWidth() have to agree with the shapes drawn in paintAccessory().
 */
#include "Platform/ui/TableViewCell.h"

#include "Platform/ui/HudIndicators.h"
#include "Platform/ui/Palette.h"
#include "Platform/ui/TableView.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
constexpr int kSideMargin = 15;

QFont pixelFont(int pixels)
{
    QFont f;
    f.setPixelSize(pixels);
    return f;
}

// Works on a copy of the palette, since the widget hands its own out read-only; the other colour
// roles stay as they were.
void setColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}
} // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(new QWidget(this))
    , m_bottomLine(new QWidget(this))
    , m_topLine(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // The lines are plain filled widgets: the fill shows the Window colour that setSeparators()
    // gives them, and mouse events pass through to what lies below. They stay hidden until
    // setSeparators() asks for them.
    for (QWidget* line : { m_bottomLine, m_topLine }) {
        line->setAutoFillBackground(true);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->hide();
    }
    resize(320, 44);
}

TableViewCell::~TableViewCell() = default;

QLabel* TableViewCell::makeLabel()
{
    auto* l = new QLabel(m_contentView);
    l->setTextFormat(Qt::PlainText);
    // Qt keeps a child hidden when it is made inside a parent that is already visible, and labels
    // are often first asked for then.
    l->show();
    return l;
}

QLabel* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = makeLabel();
        m_textLabel->setFont(pixelFont(17));
        setColor(m_textLabel, platform::palette::kBlack);
        // Gives the new label its rectangle at once instead of waiting for the next resize. The
        // call is virtual, so a subclass's layout runs from here too.
        layoutSubviews();
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel()
{
    // The default style has no detail label, so callers must be ready for null.
    if (m_style == Style::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = makeLabel();
        m_detailTextLabel->setFont(pixelFont(m_style == Style::Subtitle ? 12 : 15));
        setColor(
            m_detailTextLabel, m_style == Style::Subtitle ? platform::palette::kBlack : platform::palette::kGreyText);
        if (m_style == Style::Value1)
            m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layoutSubviews();
    }
    return m_detailTextLabel;
}

QLabel* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = makeLabel();
        m_imageView->setAlignment(Qt::AlignCenter);
        // There is no pixmap yet, so this pass gives the label an empty rectangle; it gets its
        // place in the first layout after a pixmap is set.
        layoutSubviews();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessoryType = type;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(QWidget* view)
{
    // Without this return, setting the current view again would schedule that same view for
    // deletion below.
    if (view == m_accessoryView)
        return;
    if (m_accessoryView)
        m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        // Both the reserved width and the centring read the view's real size, so a view with no
        // width or height takes its size hint first.
        if (view->size().isEmpty())
            view->resize(view->sizeHint());
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void TableViewCell::setSelectedBackgroundColor(const QColor& color)
{
    m_selectedBackground = color;
    update();
}

void TableViewCell::setSeparatorInset(int left)
{
    m_ownSeparatorInset = left;
    layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    (void)animated;
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    // The indent changes the content's rectangle, and the circle is painted on the cell, so both a
    // layout and a repaint are needed.
    layoutSubviews();
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    (void)animated;
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

// Goes through the virtual setters, so subclass overrides see the reset as well. Text, images,
// accessory and colours stay from the previous row, and whoever refills the cell has to set them.
void TableViewCell::prepareForReuse()
{
    setHighlighted(false);
    setSelected(false);
}

void TableViewCell::setSeparators(bool bottom, int bottomInset, bool topLine, const QColor& color)
{
    m_tableSeparatorInset = bottomInset;
    for (QWidget* line : { m_bottomLine, m_topLine }) {
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, color);
        line->setPalette(pal);
    }
    m_bottomLine->setVisible(bottom);
    m_topLine->setVisible(topLine);
    layoutSubviews();
}

int TableViewCell::accessoryWidth() const
{
    // A custom view takes precedence over the accessory type, just as paintAccessory() draws
    // nothing when there is one.
    if (m_accessoryView)
        return m_accessoryView->width();
    switch (m_accessoryType) {
    case AccessoryType::None:
        return 0;
    case AccessoryType::DisclosureIndicator:
        return 8;
    case AccessoryType::Checkmark:
        return 14;
    case AccessoryType::DetailButton:
        return 22;
    case AccessoryType::DetailDisclosureButton:
        // Button, gap and chevron; paintAccessory() moves left by the same 10 + 8 before it draws
        // the button.
        return 22 + 10 + 8;
    }
    return 0;
}

void TableViewCell::layoutSubviews()
{
    const int w = width();
    const int h = height();
    const int accessory = accessoryWidth();
    const int indent = m_editing ? kEditingIndent : 0;
    // An accessory takes its own width, the side margin and a gap of 10. A cell 320 wide with a
    // disclosure indicator leaves 320 - 8 - 15 - 10 = 287 for content, and 249 while editing.
    const int contentWidth = (accessory > 0 ? w - accessory - kSideMargin - 10 : w) - indent;
    m_contentView->setGeometry(indent, 0, std::max(0, contentWidth), h);
    if (m_accessoryView)
        m_accessoryView->move(w - kSideMargin - m_accessoryView->width(), (h - m_accessoryView->height()) / 2);

    int x = kSideMargin;
    if (m_imageView && m_imageView->pixmap().isNull() == false) {
        // The size is in logical pixels: a 58 by 58 pixmap with a device pixel ratio of 2 takes 29
        // by 29, and the text then starts at 15 + 29 + 15 = 59.
        const QSize ps = m_imageView->pixmap().deviceIndependentSize().toSize();
        m_imageView->setGeometry(kSideMargin, (h - ps.height()) / 2, ps.width(), ps.height());
        x = kSideMargin + ps.width() + kSideMargin;
    } else if (m_imageView) {
        m_imageView->setGeometry(0, 0, 0, 0);
    }
    // Measured inside the content view, the labels' parent, so the editing indent is already
    // accounted for and must not be added again.
    const int right = m_contentView->width() - kSideMargin;
    if (m_textLabel) {
        switch (m_style) {
        case Style::Default:
            m_textLabel->setGeometry(x, 0, std::max(0, right - x), h);
            break;
        case Style::Value1:
        case Style::Value2:
            m_textLabel->setGeometry(x, 0, std::max(0, (right - x) * 3 / 5), h);
            break;
        case Style::Subtitle:
            // Without a subtitle the title stands in the middle of the row, as the platform's own cell does.
            m_subtitleShown = m_detailTextLabel && !m_detailTextLabel->text().isEmpty();
            // In a row 44 high the title spans 1 to 23 above a subtitle spanning 24 to 40; alone,
            // it starts at 11.
            m_textLabel->setGeometry(x, m_subtitleShown ? h / 2 - 21 : (h - 22) / 2, std::max(0, right - x), 22);
            break;
        }
    }
    if (m_detailTextLabel) {
        if (m_style == Style::Subtitle) {
            m_detailTextLabel->setGeometry(x, h / 2 + 2, std::max(0, right - x), 16);
        } else {
            const int detailLeft = x + (right - x) * 2 / 5;
            m_detailTextLabel->setGeometry(detailLeft, 0, std::max(0, right - detailLeft), h);
        }
    }
    // Zero counts as the cell's own inset and draws the line from the left edge.
    const int inset = m_ownSeparatorInset >= 0 ? m_ownSeparatorInset : m_tableSeparatorInset;
    m_bottomLine->setGeometry(inset, h - 1, std::max(0, w - inset), 1);
    m_topLine->setGeometry(0, 0, w, 1);
    // An accessory view set later is stacked above the lines, so they are brought back to the
    // front on each layout.
    m_bottomLine->raise();
    m_topLine->raise();
}

void TableViewCell::setTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

QColor TableViewCell::tintColor() const
{
    return m_tint.isValid() ? m_tint : platform::palette::kSystemBlue;
}

void TableViewCell::paintAccessory(QPainter& p)
{
    if (m_accessoryView || m_accessoryType == AccessoryType::None)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const int cy = height() / 2;
    int right = width() - kSideMargin;
    if (m_accessoryType == AccessoryType::DisclosureIndicator
        || m_accessoryType == AccessoryType::DetailDisclosureButton) {
        QPainterPath chevron(QPointF(right - 7.5, cy - 6.5));
        chevron.lineTo(right - 1, cy);
        chevron.lineTo(right - 7.5, cy + 6.5);
        p.setPen(QPen(platform::palette::kAccessoryGrey, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chevron);
        // In a cell 320 wide, right goes from 305 to 287 and the button covers 265 to 287, which
        // is 10 clear of the content's end at 255.
        right -= 18;
    }
    if (m_accessoryType == AccessoryType::DetailButton || m_accessoryType == AccessoryType::DetailDisclosureButton)
        HudIcons::paint(p, HudIcons::Kind::Info, QRectF(right - 22, cy - 11, 22, 22), tintColor());
    if (m_accessoryType == AccessoryType::Checkmark)
        HudIcons::paint(p, HudIcons::Kind::Success, QRectF(right - 14, cy - 8, 16, 16), tintColor());
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    // A label says nothing when its text changes: the subtitle's coming or going is seen here.
    if (m_style == Style::Subtitle && m_textLabel
        && m_subtitleShown != (m_detailTextLabel && !m_detailTextLabel->text().isEmpty()))
        layoutSubviews();
    QPainter p(this);
    // A row chosen in several-choice editing shows its filled circle, not the selection background.
    const bool lit = ((m_selected && !m_editing) || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    // A highlighted row gets the selected background even while editing; SelectionStyle::None
    // rules it out in both cases.
    p.fillRect(rect(), lit ? m_selectedBackground : m_background);
    paintAccessory(p);
    if (m_editing) {
        p.setRenderHint(QPainter::Antialiasing);
        // Covers 15 to 37 across, so it ends just before the content, which starts at
        // kEditingIndent (38).
        const QRectF circle(kSideMargin, height() / 2.0 - 11, 22, 22);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(tintColor());
            p.drawEllipse(circle);
            QPainterPath tick(QPointF(circle.left() + 6, circle.center().y()));
            tick.lineTo(circle.left() + 10, circle.center().y() + 4);
            tick.lineTo(circle.left() + 16.5, circle.center().y() - 4);
            p.setPen(QPen(platform::palette::kWhite, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(platform::palette::kAccessoryGrey, 1.2));
            p.setBrush(Qt::NoBrush);
            // Pulling the outline in by half the pen's width keeps its outer edge on the same
            // circle as the filled form.
            p.drawEllipse(circle.adjusted(0.6, 0.6, -0.6, -0.6));
        }
    }
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

TableView* TableViewCell::tableView() const
{
    return m_tableView;
}

} // namespace platform
