#pragma once

#include <QLabel>
#include <QWidget>

// What an empty channel page shows: a picture and "当前无内容".
class TransitionView final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kText = "当前无内容";

    explicit TransitionView(QWidget* parent = nullptr);
    QLabel* imageView() const { return m_imageView; }
    QLabel* label() const { return m_label; }

private:
    QLabel* m_imageView;
    QLabel* m_label;
};
