#pragma once

#include "Platform/ui/Button.h"

#include <functional>

// A button showing a down arrow that runs `arrowBtnClick` when tapped.
class BYArrow final : public platform::Button {
    Q_OBJECT
public:
    static constexpr int kImageSide = 24;

    explicit BYArrow(QWidget* parent = nullptr);

    std::function<void()> arrowBtnClick;
    void ArrowClick();
    // Where the arrow is drawn in the button.
    QRect imageRectForContentRect(const QRect& contentRect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
