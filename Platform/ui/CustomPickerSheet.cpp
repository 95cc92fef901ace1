/*
 * Shows a sheet of side-by-side wheels whose rows come from a delegate. The constructor asks for
 * the column count and fills one wheel per column; a wheel the person turns reports back through
 * its callback, which records the row before passing it on. m_wheels and m_selected run in
 * parallel, so the component number indexes both.
 */
#include "Platform/ui/CustomPickerSheet.h"

#include "Platform/ui/PickerView.h"

namespace platform {

CustomPickerSheet::CustomPickerSheet(
    const QString& title, std::shared_ptr<CustomPickerSheetDelegate> delegate, bool showCancel)
    : PickerSheet(title, showCancel)
    , m_delegate(std::move(delegate))
{
    const int columns = m_delegate ? m_delegate->numberOfComponentsInPickerView(this) : 0;
    for (int c = 0; c < columns; ++c) {
        // Both lists must grow before reloadComponent(), which looks up the wheel and writes
        // m_selected at the same index.
        auto* wheel = new PickerView(panel());
        m_wheels << wheel;
        m_selected << 0;
        reloadComponent(c);
        wheel->didSelectRow = [this, c](int row) {
            m_selected[c] = row;
            if (m_delegate)
                m_delegate->didSelectRow(this, row, c);
        };
    }
}

CustomPickerSheet* CustomPickerSheet::showPickerWithTitle(
    const QString& title, std::shared_ptr<CustomPickerSheetDelegate> delegate, bool showCancelButton, QWidget* origin)
{
    auto* sheet = new CustomPickerSheet(title, std::move(delegate), showCancelButton);
    // Configuring comes after construction, so selectRow() already finds filled wheels, and before
    // showing, so the sheet opens on the chosen rows.
    if (sheet->m_delegate)
        sheet->m_delegate->configurePickerView(sheet);
    sheet->showInView(origin);
    return sheet;
}

PickerView* CustomPickerSheet::wheel(int component) const
{
    return component >= 0 && component < m_wheels.size() ? m_wheels.at(component) : nullptr;
}

void CustomPickerSheet::selectRow(int row, int component, bool animated)
{
    PickerView* w = wheel(component);
    if (!w || w->numberOfRows() == 0)
        return;
    m_selected[component] = std::clamp(row, 0, w->numberOfRows() - 1);
    w->selectRow(row, animated);
}

int CustomPickerSheet::selectedRowInComponent(int component) const
{
    // Gives -1 for an unknown component or a wheel without rows, where the stored 0 would name no
    // row.
    const PickerView* w = wheel(component);
    return w && w->numberOfRows() > 0 ? m_selected[component] : -1;
}

void CustomPickerSheet::reloadComponent(int component)
{
    PickerView* w = wheel(component);
    if (!w || !m_delegate)
        return;
    QStringList titles;
    const int rows = m_delegate->numberOfRowsInComponent(this, component);
    for (int r = 0; r < rows; ++r)
        titles << m_delegate->titleForRow(this, r, component);
    w->setTitles(titles);
    // Keeps the old choice if it still exists: row 5 becomes 2 when only three rows remain. The
    // empty case is separate because std::clamp needs an upper bound no lower than 0.
    m_selected[component] = titles.isEmpty() ? 0 : std::clamp(m_selected[component], 0, int(titles.size()) - 1);
}

void CustomPickerSheet::layoutWheels(const QRect& area)
{
    const int n = int(m_wheels.size());
    for (int c = 0; c < n; ++c) {
        // Both edges come from the full width, so rounding leaves no gaps: 100 points for three
        // wheels gives edges 0, 33, 66 and 100.
        const int left = area.x() + area.width() * c / n;
        const int right = area.x() + area.width() * (c + 1) / n;
        m_wheels[c]->setGeometry(left, area.y(), right - left, area.height());
    }
}

void CustomPickerSheet::confirmed()
{
    if (m_delegate)
        m_delegate->actionSheetPickerDidSucceed(this);
}

void CustomPickerSheet::cancelled()
{
    if (m_delegate)
        m_delegate->actionSheetPickerDidCancel(this);
}

} // namespace platform
