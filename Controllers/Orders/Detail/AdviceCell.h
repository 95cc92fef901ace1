/*
 * Declares the advice row and the interface through which it reports picture taps. The cell keeps
 * the picture list of its last fill and passes it along with the tapped index.
 */
#pragma once

#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QStringList>
#include <memory>
#include <optional>

class AdviceCell;

// The default does nothing, so an implementer overrides it only if it wants the taps.
class advDelegate {
public:
    virtual ~advDelegate() = default;
    virtual void postWithAdviceCell(AdviceCell* cell, int selectedIndex, const QStringList& imageArray)
    {
        (void)cell;
        (void)selectedIndex;
        (void)imageArray;
    }
};

// One of the doctor's advice messages: up to four pictures over the text, or the orange note that
// there is no advice yet.
class AdviceCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "AdviceCell";
    static constexpr auto kEmptyText = "  该医生暂未添加任何医嘱。";
    explicit AdviceCell(QWidget* parent = nullptr);

    void fillDataWithAdviceInfo(const std::optional<MessageAdviceModel>& message);
    // The cell does not own the delegate, which has to outlive it or be reset to null.
    void setAdvDelegate(advDelegate* delegate) { m_delegate = delegate; }
    void imgBtnAction(int index);

    const QStringList& adviceImageArray() const { return m_images; }
    DetailRowParts::PictureStrip& pictures() { return *m_strip; }

    QLabel* label;
    QLabel* descriptionLab;
    QWidget* lineView;

private:
    // Built in the initialiser list, after the base class, because it needs contentView().
    std::unique_ptr<DetailRowParts::PictureStrip> m_strip;
    QStringList m_images;
    advDelegate* m_delegate = nullptr;
};
