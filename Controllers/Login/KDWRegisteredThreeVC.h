/*
 * Declares a screen that is its own table data source and delegate, and also receives the answers
 * to its requests. The caller hands over the doctor record before the screen appears; the
 * documents are fetched by the screen itself. Row states and the submit checks both derive from
 * these two, while the record returned by the audit edit is kept apart for the next step.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

// A forward declaration is enough here, since the header only holds shared pointers to it; code
// that reads its fields needs the full model header.
class DoctorInfoModel;

// Step 3 of a doctor's registration: the ID card number, the optional honours and one of three ways
// of certification. "提交审核" submits the doctor record for audit and records the step.
class KDWRegisteredThreeVC final : public BaseViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate {
    Q_OBJECT
public:
    // For display only: nextBtnClick checks the record and the documents, not these texts.
    static constexpr auto kUnsetText = "未设置";
    static constexpr auto kSetText = "已设置";
    static constexpr auto kNoIdNumberText = "请填写您身份证号";
    static constexpr auto kNoDocumentText
        = "请选择以下任意一个方式认证：医生身份证正面认证、医生执业证、医生工作证认证。";
    static constexpr auto kSubmitFailedText = "提交失败，请重试！";
    static constexpr auto kChooseText = "请选择以下任意一种方式进行认证（3选1）";

    explicit KDWRegisteredThreeVC(QWidget* parent = nullptr);

    // Shares the record instead of copying it. Call it before the screen appears, as loadDocuments
    // takes the doctor's id from it.
    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    const QList<QStringList>& array() const { return m_array; }
    const QList<GetIdentityImageModel>& identityImageList() const { return m_identityImageList; }
    platform::TableView* tableView() const { return m_tableView; }
    // Null until the table has asked for the footer that holds the button, and again once that
    // button is destroyed.
    platform::Button* nextBtn() const { return m_nextBtn; }
    // The state text of a row.
    QString rightText(const platform::IndexPath& indexPath) const;

    // Empty when no document of the type is in the last answer; the submit checks rest on that.
    std::optional<GetIdentityImageModel> getIdentityImgInArrayWithType(qint64 type) const;
    void nextBtnClick();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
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
    void loadDocuments();
    void openFourthStep();

    // May be null: loading and submitting both allow for it, and submitting then stops with the ID
    // number message.
    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    // The record the audit edit answered with; step 4 stores it, as the service now holds it.
    std::shared_ptr<DoctorInfoModel> m_submitted;
    QList<QStringList> m_array;
    // Replaced as a whole by each documents answer, never merged with the former one.
    QList<GetIdentityImageModel> m_identityImageList;
    // QPointer does not own the view and turns null when Qt deletes it.
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::Button> m_nextBtn;
};
