/*
 * Shows a column of buttons that slides up over a dimmed window and reports one choice. The
 * constructor builds the buttons, showInView() attaches the sheet to the window, lays it out and
 * starts the slide, and taps on buttons or outside the panel meet in tapButton(). finish() then
 * takes the sheet off the shared list, hides it and runs the callback.
 */
#include "Platform/ui/ActionSheet.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/Palette.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 8;
const QColor kDim = platform::palette::withAlpha(platform::palette::kBlack, 100);

QList<QPointer<ActionSheet>>& sheets()
{
    static QList<QPointer<ActionSheet>> list;
    return list;
}

} // namespace

ActionSheet::ActionSheet(
    const QString& cancelButtonTitle, const QStringList& otherButtonTitles, std::function<void(int)> clicked)
    : OverlayWidget(nullptr)
    , m_titles(otherButtonTitles)
    , m_clicked(std::move(clicked))
{
    m_titles << cancelButtonTitle;
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDim);
    setPalette(pal);
    m_panel = new QWidget(this);
    for (int i = 0; i < m_titles.size(); ++i) {
        auto* button = new Button(m_panel);
        button->setTitle(m_titles[i]);
        button->setTitleColor(platform::palette::kSystemBlue);
        button->setBackgroundColor(platform::palette::kWhite);
        QFont f = button->font();
        f.setPixelSize(20);
        f.setBold(i == cancelButtonIndex());
        button->setTitleFont(f);
        connect(button, &QAbstractButton::clicked, this, [this, i] { tapButton(i); });
        m_buttons << button;
    }
}

QList<ActionSheet*> ActionSheet::visibleSheets()
{
    QList<ActionSheet*> list;
    // A sheet destroyed along with its window leaves a null entry, skipped here.
    for (const auto& sheet : std::as_const(sheets()))
        if (sheet && !sheet->m_closing)
            list << sheet.data();
    return list;
}

void ActionSheet::showInView(QWidget* view)
{
    QWidget* host = view ? view->window() : nullptr;
    if (!host)
        return;
    setParent(host);
    followSizeOf(host);
    sheets().append(QPointer<ActionSheet>(this));
    relayout();
    show();
    raise();
    // relayout() has just put the panel at its resting place; that is read before the panel is
    // moved below the window's edge.
    const int rest = m_panel->y();
    m_panel->move(m_panel->x(), height());
    QPointer<QWidget> panel = m_panel;
    Animation::run(this, kAnimationMs, [panel, rest, this](double t) {
        if (panel)
            panel->move(panel->x(), height() + int((rest - height()) * t));
    });
}

// Two other buttons lie at 0 and 58, one pixel apart; the gap puts cancel at 123 and the panel is
// 180 high.
void ActionSheet::relayout()
{
    const int w = width() - 2 * kMargin;
    const int others = int(m_titles.size()) - 1;
    int y = 0;
    for (int i = 0; i < others; ++i) {
        m_buttons[i]->setGeometry(0, y, w, kButtonHeight);
        y += kButtonHeight + (i + 1 < others ? 1 : 0);
    }
    if (others > 0)
        y += kGap;
    m_buttons.last()->setGeometry(0, y, w, kButtonHeight);
    y += kButtonHeight;
    m_panel->setGeometry(kMargin, height() - kMargin - y, w, y);
}

void ActionSheet::mouseReleaseEvent(QMouseEvent* event)
{
    OverlayWidget::mouseReleaseEvent(event);
    // The gap above cancel belongs to the panel, so a tap there does nothing.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        tapButton(cancelButtonIndex());
}

void ActionSheet::tapButton(int index)
{
    if (m_closing || index < 0 || index >= m_titles.size())
        return;
    // Set before finish(), so a second tap cannot report again.
    m_closing = true;
    finish(index);
}

void ActionSheet::finish(int index)
{
    sheets().removeAll(QPointer<ActionSheet>(this));
    hide();
    // The callback may present a screen: the sheet is gone first, as the phone's is.
    auto clicked = std::move(m_clicked);
    // Deletion waits for the event loop, so the sheet still exists while the callback runs.
    deleteLater();
    if (clicked)
        clicked(index);
}

} // namespace platform
