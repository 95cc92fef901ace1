/*
 * A panel with a button bar above a wheel of titles. The constructor builds the parts, but
 * placeAtBottom() positions and shows them, so call it once the parent has its size. A tap on the
 * button runs done(), which reads the wheel, removes the panel and passes the title to didConfirm.
 */
#include "Controllers/Utils/ListPickerView.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/PickerView.h"

namespace {

const QColor kListPickerBar { 245, 245, 245 };
const QColor kListPickerDone { 33, 171, 55 };

} // namespace

ListPickerView::ListPickerView(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , m_titles(titles)
{
    setAttribute(Qt::WA_StyledBackground, true);
    fillBackground(this, Qt::white);
    auto* bar = new QWidget(this);
    fillBackground(bar, kListPickerBar);
    bar->setObjectName(QStringLiteral("listPickerBar"));
    m_done = textButton(
        bar, QString::fromUtf8(kDoneTitle), ButtonStyle { .fontSize = 16, .titleColor = kListPickerDone }, {});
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
    // Copied and called last, so the callback may open another panel or even delete this one
    // without done() touching a member afterwards.
    const auto confirm = didConfirm;
    deleteLater();
    hide();
    // With a negative row the panel closes without reporting anything.
    if (row >= 0 && confirm)
        confirm(value);
}
