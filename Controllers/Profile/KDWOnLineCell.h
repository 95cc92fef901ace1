#pragma once

#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// A choice row: its title, and the check image on the right while it is the chosen one.
class KDWOnLineCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "KDWOnLineCell";

    explicit KDWOnLineCell(QWidget* parent = nullptr);

    // A grouped table of choice rows over the whole of `parent`, answered by `owner`.
    template <class Owner> static platform::TableView* choiceTable(QWidget* parent, Owner* owner)
    {
        auto* table = makeChoiceTable(parent);
        table->setDataSource(owner);
        table->setDelegate(owner);
        return table;
    }
    // The row at that place, titled, checked when chosen; rows do not highlight.
    static KDWOnLineCell* choiceRow(
        platform::TableView* table, const platform::IndexPath& indexPath, const QString& title, bool chosen);

    QLabel* titLab() const { return m_titLab; }
    QLabel* checkImage() const { return m_checkImage; }
    void setIsSelected(bool selected);
    bool isChosen() const { return m_isSelected; }

private:
    static platform::TableView* makeChoiceTable(QWidget* parent);

    QPointer<QLabel> m_titLab;
    QPointer<QLabel> m_checkImage;
    bool m_isSelected = false;
};
