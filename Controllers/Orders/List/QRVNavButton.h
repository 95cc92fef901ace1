#pragma once

#include "Controllers/Utils/Widgets/LayoutButton.h"

// A bar button whose picture sits right of its title: the title takes the width less 24 points at
// its right, the picture those 24 points at full height.
class QRVNavButton final : public LayoutButton {
    Q_OBJECT
public:
    static constexpr int kImageWidth = 24;

    static QRVNavButton* buttonWithTitle(const QString& title, const QString& imageName);
    QRVNavButton(const QString& title, const QString& imageName, QWidget* parent = nullptr);

protected:
    QRectF titleRectForContentRect(const QRectF& contentRect) const override;
    QRectF imageRectForContentRect(const QRectF& contentRect) const override;
    Qt::Alignment titleAlignment() const override { return Qt::AlignRight | Qt::AlignVCenter; }
};
