#pragma once

#include "Platform/ui/OverlayWidget.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;

namespace platform {

// The system action sheet, without a title: white buttons rising from the bottom of the dimmed window, the cancel
// button apart under the others. A tap on a button or on the dimmed part closes it; the callback gets
// the tapped button's index (the others from 0 in order, then cancel), or the cancel index for a tap
// outside. Make it with new; it deletes itself once closed.
class ActionSheet final : public OverlayWidget {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 57;
    static constexpr qint64 kAnimationMs = 200;

    ActionSheet(const QString& cancelButtonTitle, const QStringList& otherButtonTitles,
        std::function<void(int buttonIndex)> clicked);

    void showInView(QWidget* view);
    int cancelButtonIndex() const { return int(m_titles.size()) - 1; }
    QStringList buttonTitles() const { return m_titles; }
    void tapButton(int index);

    // The sheets on screen, the frontmost last.
    static QList<ActionSheet*> visibleSheets();

protected:
    void relayout() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void finish(int index);

    QStringList m_titles; // the others, then cancel
    std::function<void(int)> m_clicked;
    QList<QPointer<QAbstractButton>> m_buttons;
    QWidget* m_panel = nullptr;
    bool m_closing = false;
};

} // namespace platform
