#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"

#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <memory>

// The clinic's type, "诊所" or "医院"; a hospital also names itself, typed or picked from a live
// search of the service's hospitals. The caller's record is left as it was: after a save the record
// page reloads the clinic.
class ClinicTypeVC final : public BaseViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPickerHeight = 300;
    static constexpr int kPickerBarHeight = 44;
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit ClinicTypeVC(QWidget* parent = nullptr);

    void setClinicModel(const ClinicModel& record) { m_clinicModel = record; }

    const QJsonArray& typeListArray() const { return m_typeListArray; }
    const QList<std::shared_ptr<ClinicModel>>& hospitalListArray() const { return m_hospitalListArray; }
    QWidget* typeRow() const { return m_typeRow; }
    QLabel* titLabText() const { return m_titLabText; }
    QWidget* hospitalRow() const { return m_hospitalRow; }
    QLineEdit* hospitalField() const { return m_hospitalField; }
    platform::TableView* resultsTable() const { return m_resultsTable; }
    platform::PickerView* pickerView() const { return m_pickerView; }
    platform::Button* pickerDoneButton() const { return m_pickerDone; }

    void toggleTypePicker();
    // The picker's done button: the name on the wheel becomes the type shown.
    void pickerDone();
    void save();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(platform::TableView* tableView) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void buildForm();
    void closePicker();
    void searchHospital(const QString& text);

    ClinicModel m_clinicModel;
    QJsonArray m_typeListArray;
    bool m_formBuilt = false;
    QList<std::shared_ptr<ClinicModel>> m_hospitalListArray;
    // The text each search was sent for: an answer for a text no longer in the field is dropped.
    QHash<quint64, QString> m_searchTexts;
    quint64 m_lastSearch = 0;
    QPointer<QWidget> m_typeRow;
    QPointer<QLabel> m_titLabText;
    QPointer<QWidget> m_hospitalRow;
    QPointer<QLineEdit> m_hospitalField;
    QPointer<platform::TableView> m_resultsTable;
    QPointer<QWidget> m_pickerPanel;
    QPointer<platform::PickerView> m_pickerView;
    QPointer<platform::Button> m_pickerDone;
};
