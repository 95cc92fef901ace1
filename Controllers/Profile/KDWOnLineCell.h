#pragma once

#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// A choice row: its title, and the check image on the right while it is the chosen one.
class KDWOnLineCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "KDWOnLineCell";

    explicit KDWOnLineCell(QWidget* parent = nullptr);

    QLabel* titLab() const { return m_titLab; }
    QLabel* checkImage() const { return m_checkImage; }
    void setIsSelected(bool selected);
    bool isChosen() const { return m_isSelected; }

private:
    QPointer<QLabel> m_titLab;
    QPointer<QLabel> m_checkImage;
    bool m_isSelected = false;
};
