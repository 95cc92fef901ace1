#pragma once

#include "Platform/ui/Button.h"
#include "Platform/ui/OverlayWidget.h"

#include <QList>
#include <QPointer>
#include <QString>

class QLabel;

namespace platform {

// The sheet the phone's picker sheets rise in: a dimmed layer over the window with a bar ("取消", an
// optional title, "完成") above the wheels at the bottom. A tap on the dimmed part cancels.
class PickerSheet : public OverlayWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 44;
    static constexpr int kWheelHeight = 216;
    static constexpr auto kCancelTitle = "取消";
    static constexpr auto kDoneTitle = "完成";

    ~PickerSheet() override;

    // Shows the sheet over the window of `view`.
    void showInView(QWidget* view);
    // What "完成" and "取消" do.
    void tapDone();
    void tapCancel();

    QWidget* panel() const { return m_panel; }
    Button* doneButton() const { return m_done; }
    // Null when the sheet has no cancel button.
    Button* cancelButton() const { return m_cancel; }
    QString title() const;

    static QList<PickerSheet*> visibleSheets();

protected:
    PickerSheet(const QString& title, bool showCancelButton);

    // Lays the wheels out in the area below the bar, in the panel's coordinates.
    virtual void layoutWheels(const QRect& area) = 0;
    virtual void confirmed() = 0;
    virtual void cancelled() { }

    void relayout() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void close(bool done);

    QWidget* m_panel = nullptr;
    QLabel* m_title = nullptr;
    QPointer<Button> m_done;
    QPointer<Button> m_cancel;
    bool m_closing = false;
};

} // namespace platform
