/*
 * Gives a screen that is its own table's data source and delegate, so rows and taps are served
 * straight from its fields. The clinic record has to be set before viewDidLoad, which reads the
 * item names from it once. From then on m_projectArr holds the saved choice, while the is_Show
 * marks in m_sectionArr hold the one being edited.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/DiagnosisProjectModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <memory>

// The clinic's treatment items chosen from the service's catalogue. The record keeps item names, the
// save sends the chosen catalogue items' ids; the caller's record takes the names once saved.
class TreatItemViewController final : public BaseViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit TreatItemViewController(QWidget* parent = nullptr);

    void setClinicModel(const std::shared_ptr<ClinicModel>& record) { m_clinicModel = record; }

    const QList<std::shared_ptr<DiagnosisProjectModel>>& sectionArr() const { return m_sectionArr; }
    bool isRequest() const { return m_isRequest; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }

    void save();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadCatalogue();

    std::shared_ptr<ClinicModel> m_clinicModel;
    QStringList m_projectArr;
    QList<std::shared_ptr<DiagnosisProjectModel>> m_sectionArr;
    // Turns true at the first successful catalogue reply and is not reset, so a later failed
    // refresh keeps the rows and save stays possible.
    bool m_isRequest = false;
    // Comma-joined names of the last save sent; they reach the record only when the reply has
    // status 200.
    QString m_nameStr;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::RefreshHeader> m_header;
};
