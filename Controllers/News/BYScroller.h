#pragma once

#include <QScrollArea>

// A scroll view on red and nothing else. The channel editor comes with it, though no screen makes one.
class BYScroller final : public QScrollArea {
    Q_OBJECT
public:
    explicit BYScroller(QWidget* parent = nullptr);
};
