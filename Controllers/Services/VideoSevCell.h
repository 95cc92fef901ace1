#pragma once

// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Platform/ui/TableView.h"

#include <QLabel>

// The two-label row of the service settings pages: the row's name on the left, its value on the
// right. It has no behaviour of its own.
class VideoSevCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "VideoSevCell";
    static constexpr int kHeight = 44;

    explicit VideoSevCell(QWidget* parent = nullptr);

    QLabel* leftLabel() const { return m_leftLabel; }
    QLabel* rightLabel() const { return m_rightLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_leftLabel;
    QLabel* m_rightLabel;
};
