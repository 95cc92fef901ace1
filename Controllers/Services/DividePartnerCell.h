#pragma once

// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Models/Clinic/DivideModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>
#include <functional>

class LoginTextField;

// Told of every edit of a member's percent.
class divDelegate {
public:
    virtual ~divDelegate() = default;
    // The row with its new percent text, and its index.
    virtual void postWith(const DivideModel& divideModel, int currentRow) = 0;
    // A change of the percent field was refused: it may hold only digits and one decimal point.
    virtual void refusedPercentText() { }
};

// One profit-share member: name, mobile and, at the right, the percent, in a field where the user may
// edit it and as plain text where not.
class DividePartnerCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "DividePartnerCell";
    static constexpr int kHeight = 80;
    static constexpr int kRightWidth = 100;
    static constexpr int kMobileMaxWidth = 160;

    explicit DividePartnerCell(QWidget* parent = nullptr);

    // Fills the row; `isManager` always gets the field, a doctor only where the row may be edited.
    void fillDataWithInfo(const DivideModel& divideModel, int row, bool isManager);

    // Whether a change of the percent text may stay: digits and at most one decimal point.
    static bool acceptsPercentText(const QString& newText);

    QLabel* nameL() const { return m_nameL; }
    QLabel* mobileL() const { return m_mobileL; }
    QWidget* rightView() const { return m_rightView; }
    LoginTextField* percentTextField() const { return m_percentTextField; }
    // The read-only percent, shown instead of the field.
    QLabel* percentLabel() const { return m_percentLabel; }
    const DivideModel& divideModel() const { return m_divideModel; }
    int currentRow() const { return m_currentRow; }

    void setDDelegate(divDelegate* delegate) { m_dDelegate = delegate; }
    void setTextChangeBlock(std::function<void()> block) { m_textChangeBlock = std::move(block); }

private:
    void percentEdited(const QString& text);

    QLabel* m_nameL;
    QLabel* m_mobileL;
    QWidget* m_rightView;
    LoginTextField* m_percentTextField;
    QLabel* m_unitLabel;
    QLabel* m_percentLabel;
    DivideModel m_divideModel;
    int m_currentRow = 0;
    divDelegate* m_dDelegate = nullptr;
    std::function<void()> m_textChangeBlock;
};
