#pragma once

#include "Models/Clinic/DiagnosisProjectModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>
#include <memory>

// A treatment item of the catalogue: its name and, on the right, the mark of a chosen one.
class TreatItemCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "TreatItemCell";

    explicit TreatItemCell(QWidget* parent = nullptr);

    void setProjectModel(const std::shared_ptr<DiagnosisProjectModel>& item);
    std::shared_ptr<DiagnosisProjectModel> projectModel() const { return m_projectModel; }

    QLabel* titleLab() const { return m_titleLab; }
    platform::Button* markBtn() const { return m_markBtn; }

private:
    QPointer<QLabel> m_titleLab;
    QPointer<platform::Button> m_markBtn;
    std::shared_ptr<DiagnosisProjectModel> m_projectModel;
};
