/*
 * A table row with one label, measured again whenever its text is set.
 */
#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Cells/BaseCell.h"
#include "Models/Orders/ScreeningModel.h"

#include <QLabel>

// A row of the order filter: the entry's name, wrapped.
class NormCell final : public BaseCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "NormCell";
    static inline const QColor kTitleColor = Palette::kNavyText;

    explicit NormCell(QWidget* parent = nullptr);

    // Also resizes the cell to the label's lower edge, whereas cellBinData leaves the cell's size
    // as it is.
    void fillDataWithModel(const ScreeningModel& model);
    void cellBinData(const QString& text);

    QLabel* titleLab;

    void layoutSubviews() override;
};
