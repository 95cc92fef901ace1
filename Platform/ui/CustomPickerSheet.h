#pragma once

#include "Platform/ui/PickerSheet.h"

#include <QList>
#include <memory>

namespace platform {

class CustomPickerSheet;
class PickerView;

// What a custom picker sheet asks of its owner: the columns and their rows, and the two moments of the
// sheet, when its wheels are set up and when the person confirms.
class CustomPickerSheetDelegate {
public:
    virtual ~CustomPickerSheetDelegate() = default;
    virtual int numberOfComponentsInPickerView(CustomPickerSheet* sheet) = 0;
    virtual int numberOfRowsInComponent(CustomPickerSheet* sheet, int component) = 0;
    virtual QString titleForRow(CustomPickerSheet* sheet, int row, int component) = 0;
    virtual void didSelectRow(CustomPickerSheet* sheet, int row, int component)
    {
        (void)sheet;
        (void)row;
        (void)component;
    }
    // The wheels are filled and on the sheet, before it is shown.
    virtual void configurePickerView(CustomPickerSheet* sheet) { (void)sheet; }
    virtual void actionSheetPickerDidSucceed(CustomPickerSheet* sheet) { (void)sheet; }
    virtual void actionSheetPickerDidCancel(CustomPickerSheet* sheet) { (void)sheet; }
};

// A picker sheet of as many wheels as its delegate has columns, side by side. The sheet keeps the
// delegate alive while it is up.
class CustomPickerSheet final : public PickerSheet {
    Q_OBJECT
public:
    static CustomPickerSheet* showPickerWithTitle(const QString& title,
        std::shared_ptr<CustomPickerSheetDelegate> delegate, bool showCancelButton, QWidget* origin);

    int numberOfComponents() const { return int(m_wheels.size()); }
    PickerView* wheel(int component) const;
    // Turns a wheel without telling the delegate, as the phone's selectRow does; the row counts as
    // selected at once, even while the wheel is still turning.
    void selectRow(int row, int component, bool animated);
    int selectedRowInComponent(int component) const;
    // Asks the delegate for the column's rows again.
    void reloadComponent(int component);

protected:
    void layoutWheels(const QRect& area) override;
    void confirmed() override;
    void cancelled() override;

private:
    CustomPickerSheet(const QString& title, std::shared_ptr<CustomPickerSheetDelegate> delegate, bool showCancel);

    std::shared_ptr<CustomPickerSheetDelegate> m_delegate;
    QList<PickerView*> m_wheels;
    // The row each wheel is turning to: an animated turn is the selection at once, as on the phone.
    QList<int> m_selected;
};

} // namespace platform
