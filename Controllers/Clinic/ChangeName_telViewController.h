#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/ClinicModel.h"

#include <QLineEdit>
#include <QPointer>

// One text of a clinic, its service phone (the record page's entry) or its name, saved with the whole
// clinic record. The screen works on its own copy of the record.
class ChangeName_telViewController final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr quint64 kPhone = 1;
    static constexpr quint64 kName = 0;
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit ChangeName_telViewController(QWidget* parent = nullptr);

    void setCellState(quint64 state) { m_cellState = state; }
    void setContentStr(const QString& text) { m_contentStr = text; }
    void setClinicModel(const ClinicModel& record) { m_clinicModel = record; }
    const ClinicModel& clinicModel() const { return m_clinicModel; }

    QLineEdit* textField() const { return m_textField; }

    void save();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    quint64 m_cellState = kPhone;
    QString m_contentStr;
    ClinicModel m_clinicModel;
    QPointer<QLineEdit> m_textField;
};
