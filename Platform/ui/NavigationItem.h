#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

// What a screen shows in the navigation bar while it is on top: a title or a title view, and bar
// button items on the left and right given as their custom views. The item owns those widgets; a
// replaced one is deleted.
class NavigationItem final : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QWidget* owner);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    QWidget* leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(QWidget* view);
    QWidget* rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(QWidget* view);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // The bar lends the widgets out while the item is on top and hands them back here after.
    void park(QWidget* view);

signals:
    void changed();

private:
    void replace(QPointer<QWidget>& slot, QWidget* view);

    QWidget* m_owner;
    QString m_title;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    bool m_hidesBackButton = false;
};

} // namespace platform
