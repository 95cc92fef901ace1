#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Services/ServicePage.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <functional>
#include <memory>

// The page of one of a doctor's catalogue services: price, weekly time, address, description and
// profit share, each opening its editor; the public preview, sharing, the audit submission and, for
// an approved service, the switch online or offline. The editors change the shared record and hand
// the saved one back by notification. Opened without a record it shows an empty one and its rows do
// nothing.
class OrderDiagnoseViewController : public BaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate,
                                    public CustomActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr auto kPreviewTitle = "服务预览";
    static constexpr auto kNotApprovedShare = "当前服务未审核通过，无法分享";
    static constexpr auto kOfflineShare = "服务上线前不能进行分享";
    static constexpr auto kShareRowNote = "审核通过前无法分享";

    // The rows a service page may show.
    enum class Row {
        Name,
        Price,
        PriceAndUnit,
        Time,
        Address,
        Description,
        Divide,
        Preview,
        Share,
        Audit,
        Online,
        Delete
    };

    explicit OrderDiagnoseViewController(QWidget* parent = nullptr);
    ~OrderDiagnoseViewController() override;

    std::shared_ptr<DocSevListModel> docServiceModel() const { return m_record; }
    void setDocServiceModel(std::shared_ptr<DocSevListModel> record) { m_record = std::move(record); }
    std::shared_ptr<DoctorInfoModel> beforedocInfoModel() const { return m_doctor; }
    void setBeforedocInfoModel(std::shared_ptr<DoctorInfoModel> doctor) { m_doctor = std::move(doctor); }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinic; }
    void setClinicModel(std::shared_ptr<ClinicModel> clinic) { m_clinic = std::move(clinic); }
    void setOnOffBlock(std::function<void()> block) { m_onOffBlock = std::move(block); }
    const std::function<void()>& onOffBlock() const { return m_onOffBlock; }

    QString divideStr() const { return m_divideStr; }
    platform::TableView* tableView() const { return m_table; }
    CustomActionSheet* sheet() const { return m_sheet; }
    // The rows of each section as the page shows them now; a hidden row is listed, 0 points high.
    QList<QList<Row>> rows() const;
    platform::IndexPath indexOf(Row row) const;
    bool isShown(Row row) const;
    // The share text and the address it links to.
    QString shareStr() const;

    void btnClick();
    void shareClick();
    void choseAtIndex(int index) override;
    void onlineOfoffline(const QString& online);

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

    // The page's title, its sections and what a tap on a row of this page's own does.
    virtual QString pageTitle() const;
    virtual QList<QList<Row>> sections() const;
    virtual void selectOwnRow(Row row);
    // After a successful online change, before the close; and the text of a refused one.
    virtual void onlineChanged();
    virtual QString onlineFailedText() const;
    virtual int footerHeight(int section) const;

    // The record shown: the page's own, or an empty one when it has none.
    const DocSevListModel& shown() const;
    void openEditor(ServicePage::Editor editor, qint64 flag = 0);
    void push(platform::ViewController* screen);
    void closeLater();
    void reload();

    std::shared_ptr<DocSevListModel> m_record;
    std::shared_ptr<DoctorInfoModel> m_doctor;
    std::shared_ptr<ClinicModel> m_clinic;
    std::function<void()> m_onOffBlock;
    QString m_divideStr;
    QPointer<platform::TableView> m_table;
    QPointer<CustomActionSheet> m_sheet;

private:
    void observe();
    QString valueOf(Row row) const;
    QString titleOf(Row row) const;
    QColor titleColorOf(Row row) const;
    void showInfo(const QString& text);
};
