#pragma once

#include <QWidget>

class QLineEdit;

namespace platform {

class Button;

// Minus and plus buttons around a read-only number. The number never goes below 0 and has no upper
// bound; every step reports the new value.
class NumberStepper final : public QWidget {
    Q_OBJECT
public:
    explicit NumberStepper(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Shows the value without reporting it (the row's own count when the row is filled).
    void setValue(int value);

    Button* minusButton() const { return m_minus; }
    Button* plusButton() const { return m_plus; }
    QLineEdit* numberField() const { return m_field; }

    void stepDown();
    void stepUp();

signals:
    void valueChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);

    int m_value = 0;
    Button* m_minus = nullptr;
    Button* m_plus = nullptr;
    QLineEdit* m_field = nullptr;
};

} // namespace platform
