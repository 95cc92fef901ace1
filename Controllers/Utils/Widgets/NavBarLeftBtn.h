#pragma once

#include "Controllers/Utils/Widgets/LayoutButton.h"

// The bordered title button of the navigation bar with a small marker image (a drop-down arrow)
// over the end of its title.
class NavBarLeftBtn : public LayoutButton {
    Q_OBJECT
public:
    static NavBarLeftBtn* buttonWithTitle(const QString& title, const QString& imageName);
    NavBarLeftBtn(const QString& title, const QString& imageName, QWidget* parent = nullptr);

    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
};
