#pragma once

#include "Platform/ui/Button.h"

#include <QLabel>
#include <QWidget>

// The editor's bar "全部分类" with the button that switches sort mode ("排序" / "完成").
class BYDeleteBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kTitle = "全部分类";
    static constexpr auto kHint = "拖拽可以排序";
    static constexpr auto kSortTitle = "排序";
    static constexpr auto kDoneTitle = "完成";

    explicit BYDeleteBar(QWidget* parent = nullptr);

    void makeNewBar();
    void sortBtnClick(platform::Button* button);
    QLabel* hitText() const { return m_hitText; }
    platform::Button* sortBtn() const { return m_sortBtn; }

private:
    QLabel* m_hitText = nullptr;
    platform::Button* m_sortBtn = nullptr;
};
