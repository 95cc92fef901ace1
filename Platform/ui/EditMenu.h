#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform {

// The window's one edit menu: a dark bar of commands ("copy", "delete") that points at a rectangle
// of some view. A tap on a command hides the menu, then runs the command; a tap elsewhere on the
// window hides it.
class EditMenu final : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString title;
        std::function<void()> action;
    };

    // The menu of the current window, made on first use.
    static EditMenu* shared();

    void setMenuItems(const QList<Item>& items);
    QStringList itemTitles() const;
    // `rect` in `view`'s coordinates.
    void setTargetRect(const QRect& rect, QWidget* view);
    void setMenuVisible(bool visible);
    bool isMenuVisible() const { return isVisible(); }
    // Acts as a tap on the command of that title; false when there is none.
    bool tapItem(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit EditMenu(QWidget* window);
    void layoutItems();

    QList<Item> m_items;
    QList<QWidget*> m_buttons;
    QRect m_target;
    QPointer<QWidget> m_targetView;
};

// Text on the system clipboard.
void setPasteboardString(const QString& text);
QString pasteboardString();

} // namespace platform
