#pragma once

#include "Controllers/Base/Palette.h"
#include "Models/Clinic/ClinicModel.h"
// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Platform/ui/TableView.h"

#include <QAbstractButton>
#include <QPointer>
#include <memory>

// A plain title-and-value row of the clinic preview: the title on the left, the value right-aligned
// in light grey. Screens set both texts, the accessory and the selection style.
class ClinicPreViewTableViewCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QColor kValueColor = Palette::kLightGrey;

    explicit ClinicPreViewTableViewCell(
        Style style = Style::Default, const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QLabel* titleL() const { return m_titleL; }
    QLabel* stateLab() const { return m_stateLab; }

    // Held for an owner; the cell neither shows nor reads them.
    std::shared_ptr<ClinicModel> clinicModel;
    QPointer<QAbstractButton> swch;

private:
    QLabel* m_titleL;
    QLabel* m_stateLab;
};
