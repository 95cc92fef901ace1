#pragma once

#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// A profile row: a small picture, the title, the value on the right in grey and a chevron.
class CCProfileVcCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "CCProfileVcCell";

    explicit CCProfileVcCell(QWidget* parent = nullptr);

    QLabel* headImg() const { return m_headImg; }
    QLabel* titLab() const { return m_titLab; }
    QLabel* assignmentLab() const { return m_assignmentLab; }
    QLabel* rightImg() const { return m_rightImg; }

private:
    QPointer<QLabel> m_headImg;
    QPointer<QLabel> m_titLab;
    QPointer<QLabel> m_assignmentLab;
    QPointer<QLabel> m_rightImg;
};
