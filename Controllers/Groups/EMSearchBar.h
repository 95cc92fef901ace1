#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace platform {
class Button;
}

// The search bar of the group screens: a rounded white field inset 8 points on the bar's own
// colour, and a cancel button at its right while the owner shows it.
class EMSearchBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCancelWidth = 60;
    explicit EMSearchBar(QWidget* parent = nullptr);

    QLineEdit* textField() const { return m_field; }
    QString text() const { return m_field->text(); }
    void setText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    void setBackgroundColor(const QColor& color);

    // The cancel button exists from the first time it is shown.
    void setShowsCancelButton(bool shows, bool animated = false);
    bool showsCancelButton() const { return m_showsCancel; }
    // Titles the first button among the bar's own children; without one nothing changes.
    void setCancelButtonTitle(const QString& title);
    platform::Button* cancelButton() const { return m_cancel; }

signals:
    void didBeginEditing();
    void didEndEditing();
    void textDidChange(const QString& text);
    void searchButtonClicked();
    void cancelButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutBar();

    QLineEdit* m_field;
    platform::Button* m_cancel = nullptr;
    bool m_showsCancel = false;
};
