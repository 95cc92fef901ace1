/*
 * Shows a bar with a confirm button above a wheel of texts, and hands over the chosen text as it
 * closes. The constructor creates the children but doesn't lay them out; placeAtBottom() does that
 * from the parent's size and shows the picker. It works from the parent's size at that moment, so
 * it has to be called again after a resize.
 */
#include "Controllers/Utils/Widgets/ListPickerView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Platform/ui/PickerView.h"

ListPickerView::ListPickerView(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , m_titles(titles)
{
    setAttribute(Qt::WA_StyledBackground, true);
    fillBackground(this, Palette::kWhite);
    auto* bar = new QWidget(this);
    fillBackground(bar, Palette::kBarGrey);
    bar->setObjectName(QStringLiteral("listPickerBar"));
    m_done = textButton(bar, QString::fromUtf8(kDoneTitle), UtilsStyle::kDone, {});
    connect(m_done, &QAbstractButton::clicked, this, [this] { done(); });
    m_wheel = new platform::PickerView(this);
    m_wheel->setTitles(titles);
    if (!titles.isEmpty())
        m_wheel->selectRow(0, false);
    resize(parent ? parent->width() : 320, kHeight);
}

void ListPickerView::placeAtBottom()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const int w = parent->width();
    // In a parent 600 high the picker starts at y 344, 256 above the bottom.
    setGeometry(0, parent->height() - kHeight, w, kHeight);
    if (auto* bar = findChild<QWidget*>(QStringLiteral("listPickerBar")))
        bar->setGeometry(0, 0, w, kBarHeight);
    m_done->setGeometry(w - 70, 0, 60, kBarHeight);
    m_wheel->setGeometry(0, kBarHeight, w, kWheelHeight);
    show();
    raise();
}

void ListPickerView::done()
{
    const int row = m_wheel ? m_wheel->selectedRow() : -1;
    const QString value = row >= 0 && row < m_titles.size() ? m_titles.at(row) : QString();
    // The row, the text and the callback are all copied out first, so a handler that destroys the
    // picker or replaces didConfirm doesn't pull away what is still running. With no row selected
    // the picker closes without a call.
    const auto confirm = didConfirm;
    deleteLater();
    hide();
    if (row >= 0 && confirm)
        confirm(value);
}
