#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>

// Edits one text of a doctor's record (the name, the title from four ranks, or the hospital with a
// live search) and saves the whole record. It works on its own copy: the opener's record is not
// touched, and learns of the save through "changedClinicInfo".
class ChangeInfoViewController final : public BaseViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate {
    Q_OBJECT
public:
    enum Flag : qint64 { TitleFlag = 1, HospitalFlag = 2, NameFlag = 3 };
    static constexpr int kNameLimit = 10;
    static constexpr int kPickerHeight = 300;
    static constexpr qint64 kCloseDelayMs = 1000;
    static constexpr auto kNameEmptyText = "姓名不能为空";

    static const QStringList& titleRanks();

    explicit ChangeInfoViewController(QWidget* parent = nullptr);

    void setDocModel(const DoctorInfoModel& record) { m_docModel = record; }
    const DoctorInfoModel& docModel() const { return m_docModel; }
    void setSenderInfo(const QString& info) { m_senderInfo = info; }
    void setSenderTitle(const QString& title) { m_senderTitle = title; }
    void setSenderContent(const QString& content) { m_senderContent = content; }
    void setFlag(qint64 flag) { m_flag = flag; }

    QLineEdit* textField() const { return m_textField; }
    platform::TableView* resultTable() const { return m_resultTable; }
    platform::PickerView* pickerView() const { return m_picker; }
    const QList<std::shared_ptr<ClinicModel>>& dataList() const { return m_dataList; }

    void save();
    // The title field's tap: shows the rank picker, or removes it when it shows.
    void titleTapped();
    // The picker's done button.
    void pickerDone();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void searchHospital();
    void closePicker();

    DoctorInfoModel m_docModel;
    QString m_senderInfo;
    QString m_senderTitle;
    QString m_senderContent;
    qint64 m_flag = 0;
    QList<std::shared_ptr<ClinicModel>> m_dataList;
    QPointer<QLineEdit> m_textField;
    QPointer<platform::TableView> m_resultTable;
    QPointer<QWidget> m_pickerPanel;
    QPointer<platform::PickerView> m_picker;
};
