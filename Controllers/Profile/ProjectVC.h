/*
 * Holds the state behind a single-choice list: a copy of the doctor's record, the subjects as
 * received JSON and the chosen row. The record should be set before the list arrives, since the
 * row to tick at first is found from its subject name at that moment.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/TableView.h"

#include <QJsonArray>
#include <QPointer>

// The single choice of the doctor's diagnosis subject from the service's list; "保存" sends the
// whole record (its own copy) with the chosen subject.
class ProjectVC final : public BaseViewController,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit ProjectVC(QWidget* parent = nullptr);

    // Stores a copy, so a choice made here does not alter the caller's record; docModel() gives
    // the changed one.
    void setDocModel(const DoctorInfoModel& record) { m_docModel = record; }
    const DoctorInfoModel& docModel() const { return m_docModel; }
    const QJsonArray& subjects() const { return m_subjects; }
    int selectedIndex() const { return m_selectedIndex; }
    platform::TableView* tableView() const { return m_tableView; }

    void save();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    DoctorInfoModel m_docModel;
    QJsonArray m_subjects;
    // An index into m_subjects, or -1 when no row is chosen or none matches the record.
    int m_selectedIndex = -1;
    // Null until viewDidLoad has built the table.
    QPointer<platform::TableView> m_tableView;
};
