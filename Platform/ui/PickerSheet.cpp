/*
 * Builds a panel on a dimmed layer, slides it up over a window and turns what the person does into
 * a single answer. A subclass places its wheels in layoutWheels and gets the answer in confirmed
 * or cancelled. The buttons and a tap outside the panel all meet in close, which m_closing lets
 * through once. A sheet must be made with new, since it disposes of itself through deleteLater. A
 * list shared by the sheets records those that were shown.
 */
#include "Platform/ui/PickerSheet.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/Palette.h"

#include <QLabel>
#include <QMouseEvent>

namespace platform {

namespace picker_sheet_detail {

const QColor kDim = platform::palette::withAlpha(platform::palette::kBlack, 100);
constexpr int kBarButtonWidth = 60;
constexpr qint64 kRiseMs = 200;

// Built on first use. The list holds guarded pointers and owns no sheet.
QList<QPointer<PickerSheet>>& sheets()
{
    static QList<QPointer<PickerSheet>> list;
    return list;
}

Button* barButton(QWidget* parent, const char* title)
{
    auto* button = new Button(parent);
    button->setTitle(QString::fromUtf8(title));
    button->setTitleColor(platform::palette::kSystemBlue);
    QFont f = button->font();
    f.setPixelSize(16);
    button->setTitleFont(f);
    return button;
}

} // namespace picker_sheet_detail

PickerSheet::PickerSheet(const QString& title, bool showCancelButton)
    : OverlayWidget(nullptr)
{
    namespace d = picker_sheet_detail;
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, d::kDim);
    setPalette(pal);
    m_panel = new QWidget(this);
    m_panel->setAutoFillBackground(true);
    QPalette panelPalette = m_panel->palette();
    panelPalette.setColor(QPalette::Window, platform::palette::kWhite);
    m_panel->setPalette(panelPalette);
    auto* bar = new QWidget(m_panel);
    // relayout finds the bar by this name, as no member keeps it.
    bar->setObjectName(QStringLiteral("pickerSheetBar"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, platform::palette::kBarGrey);
    bar->setPalette(barPalette);
    m_title = new QLabel(bar);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(title);
    if (showCancelButton) {
        m_cancel = d::barButton(bar, kCancelTitle);
        connect(m_cancel, &QAbstractButton::clicked, this, [this] { tapCancel(); });
    }
    m_done = d::barButton(bar, kDoneTitle);
    connect(m_done, &QAbstractButton::clicked, this, [this] { tapDone(); });
}

PickerSheet::~PickerSheet()
{
    picker_sheet_detail::sheets().removeAll(QPointer<PickerSheet>(this));
}

QString PickerSheet::title() const
{
    return m_title->text();
}

// A closed sheet stays in the list until the event loop deletes it, so m_closing filters it out
// here.
QList<PickerSheet*> PickerSheet::visibleSheets()
{
    QList<PickerSheet*> list;
    for (const auto& sheet : std::as_const(picker_sheet_detail::sheets()))
        if (sheet && !sheet->m_closing)
            list << sheet.data();
    return list;
}

void PickerSheet::showInView(QWidget* view)
{
    QWidget* host = view ? view->window() : nullptr;
    if (!host) {
        deleteLater();
        return;
    }
    setParent(host);
    setGeometry(host->rect());
    followSizeOf(host);
    picker_sheet_detail::sheets().append(QPointer<PickerSheet>(this));
    relayout();
    // setParent hides a widget, so show has to come after it.
    show();
    raise();
    // relayout has just put the panel at its resting place, which becomes the target of the slide.
    // In a sheet 800 high, rest is 540; the panel starts at 800 and halfway through stands at 800
    // - 130 = 670.
    const int rest = m_panel->y();
    m_panel->move(0, height());
    QPointer<QWidget> panel = m_panel;
    Animation::run(this, picker_sheet_detail::kRiseMs, [panel, rest, this](double t) {
        if (panel)
            panel->move(0, height() + int((rest - height()) * t));
    });
}

void PickerSheet::relayout()
{
    const int w = width();
    const int h = kBarHeight + kWheelHeight;
    m_panel->setGeometry(0, height() - h, w, h);
    if (auto* bar = m_panel->findChild<QWidget*>(QStringLiteral("pickerSheetBar")))
        bar->setGeometry(0, 0, w, kBarHeight);
    const int button = picker_sheet_detail::kBarButtonWidth;
    if (m_cancel)
        m_cancel->setGeometry(0, 0, button, kBarHeight);
    m_done->setGeometry(w - button, 0, button, kBarHeight);
    // The title leaves a button's width free on both sides, even without a cancel button, so it
    // stays centred.
    m_title->setGeometry(button, 0, w - 2 * button, kBarHeight);
    layoutWheels(QRect(0, kBarHeight, w, kWheelHeight));
}

void PickerSheet::mouseReleaseEvent(QMouseEvent* event)
{
    OverlayWidget::mouseReleaseEvent(event);
    if (!m_panel->geometry().contains(event->position().toPoint()))
        tapCancel();
}

void PickerSheet::tapDone()
{
    close(true);
}

void PickerSheet::tapCancel()
{
    close(false);
}

void PickerSheet::close(bool done)
{
    if (m_closing)
        return;
    // Set before anything else, so a second tap or a call from inside the answer returns at once.
    m_closing = true;
    hide();
    // Deletion waits for the event loop, because this can run inside a button's clicked signal and
    // the answer below still uses the object.
    deleteLater();
    // The sheet is gone before its answer runs, as the phone's is: the answer may show another.
    if (done)
        confirmed();
    else
        cancelled();
}

} // namespace platform
