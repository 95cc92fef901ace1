#pragma once

#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Models/Orders/SymptomModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QStringList>
#include <memory>

class SymptomsCell;

class symAdvDelegate {
public:
    virtual ~symAdvDelegate() = default;
    virtual void postWithSymptomsCell(SymptomsCell* cell, int selectedIndex, const QStringList& imageArray)
    {
        (void)cell;
        (void)selectedIndex;
        (void)imageArray;
    }
};

// The visitor's description of the symptoms with up to four of the pictures, or the note that
// nothing was written.
class SymptomsCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "SymptomsCell";
    static constexpr auto kEmptyText = "  赴约者症状描述暂未填写。";
    explicit SymptomsCell(QWidget* parent = nullptr);

    void fillDataWithsymptomsInfo(const SymptomModel& symptom);
    void setStDelegate(symAdvDelegate* delegate) { m_delegate = delegate; }
    void imgBtnAction(int index);

    const QStringList& symtomImageArray() const { return m_images; }
    DetailRowParts::PictureStrip& pictures() { return *m_strip; }
    // The row's height as laid out, before rounding to the table's whole points.
    double rowHeight() const { return m_rowHeight; }

    QLabel* noteLabel;
    QLabel* descriptionLab;
    QWidget* lineView;

private:
    std::unique_ptr<DetailRowParts::PictureStrip> m_strip;
    SymptomModel m_symptom;
    QStringList m_images;
    symAdvDelegate* m_delegate = nullptr;
    double m_rowHeight = 0;
};
