#pragma once

#include "Platform/ui/PickerSheet.h"

#include <QStringList>
#include <functional>

namespace platform {

class PickerView;

// A picker sheet of one wheel of texts. "完成" reports the row on the wheel and its text; "取消" (or a
// tap beside the sheet) reports nothing but the cancellation.
class StringPickerSheet final : public PickerSheet {
    Q_OBJECT
public:
    using DoneBlock = std::function<void(int selectedIndex, const QString& selectedValue)>;
    using CancelBlock = std::function<void()>;

    // Shows the sheet over the window of `origin`, the wheel turned to `initialSelection`.
    static StringPickerSheet* showPickerWithTitle(const QString& title, const QStringList& rows, int initialSelection,
        DoneBlock doneBlock, CancelBlock cancelBlock, QWidget* origin);

    PickerView* wheel() const { return m_wheel; }
    QStringList rows() const { return m_rows; }

protected:
    void layoutWheels(const QRect& area) override;
    void confirmed() override;
    void cancelled() override;

private:
    StringPickerSheet(const QString& title, const QStringList& rows, int initialSelection);

    QStringList m_rows;
    PickerView* m_wheel = nullptr;
    DoneBlock m_done;
    CancelBlock m_cancel;
};

} // namespace platform
