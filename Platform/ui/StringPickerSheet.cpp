/*
 * Puts a single wheel of texts into a picker sheet and hands the outcome to one of two blocks. The
 * blocks are stored before the sheet is shown, so they are in place for confirmed() and
 * cancelled().
 */
#include "Platform/ui/StringPickerSheet.h"

#include "Platform/ui/PickerView.h"

namespace platform {

StringPickerSheet::StringPickerSheet(const QString& title, const QStringList& rows, int initialSelection)
    : PickerSheet(title, true)
    , m_rows(rows)
{
    m_wheel = new PickerView(panel());
    m_wheel->setTitles(rows);
    // Row 9 of 5 becomes row 4. An empty list is skipped, as the clamp would have an upper bound
    // of -1.
    if (!rows.isEmpty())
        m_wheel->selectRow(std::clamp(initialSelection, 0, int(rows.size()) - 1), false);
}

StringPickerSheet* StringPickerSheet::showPickerWithTitle(const QString& title, const QStringList& rows,
    int initialSelection, DoneBlock doneBlock, CancelBlock cancelBlock, QWidget* origin)
{
    auto* sheet = new StringPickerSheet(title, rows, initialSelection);
    sheet->m_done = std::move(doneBlock);
    sheet->m_cancel = std::move(cancelBlock);
    sheet->showInView(origin);
    return sheet;
}

void StringPickerSheet::layoutWheels(const QRect& area)
{
    m_wheel->setGeometry(area);
}

void StringPickerSheet::confirmed()
{
    const int row = m_wheel->selectedRow();
    if (row < 0 || row >= m_rows.size() || !m_done)
        return;
    // Moved out of the member first, so the running block is held by this call and not by the
    // sheet.
    const auto done = std::move(m_done);
    done(row, m_rows.at(row));
}

void StringPickerSheet::cancelled()
{
    if (const auto cancel = std::move(m_cancel))
        cancel();
}

} // namespace platform
