#pragma once

#include "Controllers/Base/Palette.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// A row of two texts: one at the left, one at the right. Users set the texts and colours they need.
class LRCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "LRCell";
    static inline const QColor kLeftColor = Palette::kSecondaryText;
    static inline const QColor kRightColor = Palette::kDark;
    static constexpr int kHeight = 44;

    explicit LRCell(QWidget* parent = nullptr);

    QLabel* Llab;
    QLabel* Rlab;

protected:
    void layoutSubviews() override;
};
