/*
 * Declares a table screen that implements the data source and delegate interfaces itself, so rows,
 * heights, section views and taps are answered by the same object that holds the clinic state.
 * Requests report back through onRequestFinished, whose tag argument names the request; the three
 * tag constants are the names to match there. Records are kept in shared pointers and optionals,
 * so code that draws from them has to allow for a value that has not arrived. The widgets are held
 * separately from the records, and the public getters expose both without handing over ownership
 * of the widgets.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

// The second form of the manager's clinic home ("我的云诊所"): the current clinic's header drawn in
// code, its audit prompts, and its doctors, without the services and the switch bar. It follows the
// drawer's clinic changes and the audit submissions as the clinic tab does.
class CloudClinicViewController final : public BaseViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kClinicTag = "clinic";
    static constexpr auto kDoctorTag = "doctor";
    static constexpr auto kClinicListTag = "clinicList";
    static constexpr auto kUnsetText = "未设置";
    static constexpr int kPromptHeight = 65;
    // This is 20 more than kPromptHeight: a header 85 high can hold a 65 high prompt and keep 20
    // free. Check both numbers together when either changes.
    static constexpr int kPromptSectionHeader = 85;
    static constexpr int kPlainSectionHeader = 10;

    explicit CloudClinicViewController(QWidget* parent = nullptr);
    ~CloudClinicViewController() override;

    // Null while no clinic is held. The caller gets its own shared reference, so the record stays
    // alive even if the controller later takes another one.
    std::shared_ptr<ClinicModel> clinicInfoModel() const { return m_clinicInfoModel; }
    // An empty optional and an empty list are different answers here, so test the optional before
    // reading the list. The result refers to the member itself: copy it if it has to outlast the
    // controller or a later change.
    const std::optional<QList<DoctorInfoModel>>& clinicDocArr() const { return m_clinicDocArr; }
    std::shared_ptr<ClinicModel> deFaultClinModel() const { return m_deFaultClinModel; }
    std::shared_ptr<DoctorInfoModel> selectedDoc() const { return m_selectedDoc; }
    const QStringList& nameArr() const { return m_nameArr; }
    // The widget getters read QPointer members, so they return null before the widget is made and
    // again after it is destroyed.
    platform::TableView* tableView() const { return m_table; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    QWidget* headerView() const { return m_headerView; }
    InsetsLabel* clinicPrompt() const { return m_clinicPrompt; }
    InsetsLabel* doctorPrompt() const { return m_doctorPrompt; }
    // The header's value labels: address, treatment items, introduction.
    QList<QLabel*> headerValueLabels() const { return m_valueLabels; }
    QWidget* leftButton() const;

    void reload();
    void managerPreClinicList();
    void packup(const QVariant& object);
    void backToServer(const QVariant& object, const QVariantMap& userInfo);
    void addDoctor();
    void openClinicPage();
    void doLeftAc() override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void sendDoctors(qint64 clinicId);
    void takeClinic(const ClinicModel& clinic, const std::optional<QJsonObject>& answer);
    void takeDoctors(const std::optional<RecordList>& rows);
    void buildHeader();
    void chooseClinic(const RecordList& rows);
    void redrawLeftButton();
    InsetsLabel* makePrompt(QWidget* parent, const char* text);

    std::shared_ptr<ClinicModel> m_clinicInfoModel;
    std::optional<QList<DoctorInfoModel>> m_clinicDocArr;
    std::shared_ptr<ClinicModel> m_deFaultClinModel;
    std::optional<RecordList> m_stateList;
    std::shared_ptr<DoctorInfoModel> m_selectedDoc;
    QStringList m_nameArr;
    // The clinic the doctors were last asked for: a late list of another clinic is not shown.
    qint64 m_askedDoctorsOf = 0;
    QPointer<platform::TableView> m_table;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<QWidget> m_headerView;
    // Unlike the QPointer members, these plain pointers are not reset by Qt when a label is
    // destroyed, so the list has to be refilled whenever the labels are rebuilt.
    QList<QLabel*> m_valueLabels;
    QPointer<QWidget> m_sectionHeader;
    QPointer<QWidget> m_sectionFooter;
    QPointer<InsetsLabel> m_clinicPrompt;
    QPointer<InsetsLabel> m_doctorPrompt;
};
