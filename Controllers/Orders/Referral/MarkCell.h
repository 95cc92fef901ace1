#pragma once

#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <functional>

// The terms row: a title and a tick box; each tap on the box flips it and reports the new state.
class MarkCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "MarkCell";
    static constexpr auto kUnticked = "check";
    static constexpr auto kTicked = "checked";
    static constexpr int kHeight = 44;

    explicit MarkCell(QWidget* parent = nullptr);

    void markAction();
    bool isTicked() const { return m_ticked; }
    // Shows the state without reporting it.
    void setTicked(bool ticked);
    void setBlock(std::function<void(bool ticked)> block) { m_block = std::move(block); }

    QLabel* titleLab;
    platform::Button* markBtn;

protected:
    void layoutSubviews() override;

private:
    std::function<void(bool)> m_block;
    bool m_ticked = false;
};
