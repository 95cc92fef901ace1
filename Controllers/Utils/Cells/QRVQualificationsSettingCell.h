#pragma once

#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// A certification row: the title on the left, its state ("已设置", "未设置"...) on the right.
class QRVQualificationsSettingCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVQualificationsSettingCell";

    explicit QRVQualificationsSettingCell(QWidget* parent = nullptr);

    QLabel* leftLabel() const { return m_leftLabel; }
    QLabel* rightLabel() const { return m_rightLabel; }

private:
    QPointer<QLabel> m_leftLabel;
    QPointer<QLabel> m_rightLabel;
};
