#pragma once

// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Controllers/Base/Palette.h"
#include "Platform/ui/TableView.h"

// One wrapping line of text under a top hairline; the cell is as tall as its text needs.
class OneLabelCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "OneLabelCell";
    static inline const QColor kLineColor = Palette::kHairline;

    explicit OneLabelCell(QWidget* parent = nullptr);

    // Sets the text and sizes the cell: its height is then the row's height.
    void setTitle(const QString& title);
    QString title() const { return m_title; }

    QLabel* titleLab() const { return m_titleLab; }
    QWidget* topLine() const { return m_topLine; }
    // Kept 9.5 below the text, without width: the next row's top line is the separator.
    QWidget* bottomLine() const { return m_bottomLine; }
    QRectF bottomLineFrame() const { return m_bottomLineFrame; }

private:
    QLabel* m_titleLab;
    QWidget* m_topLine;
    QWidget* m_bottomLine;
    QRectF m_bottomLineFrame;
    QString m_title;
};
