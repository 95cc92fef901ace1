#pragma once

#include "Platform/ui/Button.h"
#include "Platform/ui/PickerView.h"
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

// A wheel of texts with a bar holding "完成" above it; the screen lays it along the bottom of its view.
// "完成" hands the text on the wheel over and closes the picker.
class ListPickerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 40;
    static constexpr int kWheelHeight = 216;
    static constexpr int kHeight = kBarHeight + kWheelHeight;
    static constexpr auto kDoneTitle = "完成";

    ListPickerView(const QStringList& titles, QWidget* parent);

    // Places the picker with its bottom on the bottom of its parent, across its width.
    void placeAtBottom();

    platform::PickerView* wheel() const { return m_wheel; }
    platform::Button* doneButton() const { return m_done; }
    // Confirms the row on the wheel now, as "完成" does.
    void done();

    std::function<void(const QString& value)> didConfirm;

private:
    QStringList m_titles;
    QPointer<platform::PickerView> m_wheel;
    QPointer<platform::Button> m_done;
};
