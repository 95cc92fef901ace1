#pragma once

#include "Platform/ui/Palette.h"

#include <QAbstractButton>
#include <QColor>

namespace platform {

// The phone's on/off switch. A tap (or the space key) flips it and emits valueChanged with the new
// value; setOn from code changes it silently, so a screen can put it back after a refused change.
class Switch final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 51;
    static constexpr int kHeight = 31;

    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);
    void setOnTintColor(const QColor& color);
    QColor onTintColor() const { return m_onTint; }

    QSize sizeHint() const override;

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onTint = platform::palette::kSwitchOn;
};

} // namespace platform
