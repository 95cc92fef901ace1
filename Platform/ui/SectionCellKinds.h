#pragma once

#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QHash>
#include <QString>
#include <algorithm>
#include <tuple>

namespace platform {

// A table whose every section holds rows of one cell kind, section by section in the order given:
// the reuse identifiers, the cells they make, their registration and the hidden cells that measure
// the rows' heights. Each kind has a static kReuseIdentifier and a constructor taking the parent.
template <class... Cells> class SectionCellKinds {
public:
    static constexpr int kCount = int(sizeof...(Cells));

    // Sections past the last take the last kind.
    static QString identifierOf(int section)
    {
        static const char* const identifiers[kCount] = { Cells::kReuseIdentifier... };
        return QString::fromLatin1(identifiers[std::clamp(section, 0, kCount - 1)]);
    }

    // An identifier of no kind makes the last kind.
    static TableViewCell* make(const QString& identifier, QWidget* parent)
    {
        TableViewCell* cell = nullptr;
        ((cell = cell ? cell
                      : (identifier == QLatin1String(Cells::kReuseIdentifier)
                              ? static_cast<TableViewCell*>(new Cells(parent))
                              : nullptr)),
            ...);
        using Last = std::tuple_element_t<kCount - 1, std::tuple<Cells...>>;
        return cell ? cell : new Last(parent);
    }

    static void registerAll(TableView* table)
    {
        for (int section = 0; section < kCount; ++section) {
            const QString identifier = identifierOf(section);
            table->registerCell(identifier, [identifier] { return make(identifier, nullptr); });
        }
    }

    // The hidden cell that measures the rows of a section, one per kind, kept in cells.
    static TableViewCell* measuringCell(QHash<QString, TableViewCell*>& cells, int section, QWidget* parent)
    {
        const QString identifier = identifierOf(section);
        TableViewCell*& cell = cells[identifier];
        if (!cell) {
            cell = make(identifier, parent);
            cell->hide();
        }
        return cell;
    }
};

} // namespace platform
