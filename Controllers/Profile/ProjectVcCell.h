#pragma once

#include "Platform/ui/Button.h"
#include "Platform/ui/TableViewCell.h"

#include <QPointer>

// A subject row: its name and, on the right, the tick of the chosen one.
class ProjectVcCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit ProjectVcCell(QWidget* parent = nullptr);

    bool select() const { return m_select; }
    void setSelect(bool select);
    platform::Button* checkButton() const { return m_checkButton; }

private:
    bool m_select = false;
    QPointer<platform::Button> m_checkButton;
};
