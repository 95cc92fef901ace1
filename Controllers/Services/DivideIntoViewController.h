/*
 * Declares the screen that shows and edits the profit shares of one service as a table of members.
 * The screen is the table's data source and delegate and also a divDelegate, the interface through
 * which DividePartnerCell reports percent edits: an accepted edit comes with the row's model and
 * index, a refused one as a bare call. The members are shared DivideModel objects kept in one
 * list, while the service record, the doctor and the clinic are handed in through setters. Replies
 * to requests arrive in a single method and are told apart by their tag.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Services/DividePartnerCell.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/DivideModel.h"
#include "Platform/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <memory>

class QLabel;

// "分成设置" / "分成": the profit shares of one service. The header explains the platform's
// proportions, the rows are the members with their percents; the entitled user edits and saves the
// percents, deletes members by a swipe and adds partners.
class DivideIntoViewController final : public BaseViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate,
                                       public divDelegate {
    Q_OBJECT
public:
    // These texts are plain char literals holding UTF-8, so they must be decoded with fromUtf8;
    // fromLatin1 would garble the Chinese.
    static constexpr auto kEditTitle = "分成设置";
    static constexpr auto kReadTitle = "分成";
    static constexpr auto kAddPartnerTitle = "添加合伙人";
    static constexpr auto kSaveTitle = "保存";
    static constexpr auto kDeleteTitle = "删除";
    // A printf format that takes one double: 62.5 ends the text in "62.5%", since %.1f keeps one
    // decimal and %% prints a single percent sign.
    static constexpr auto kSumFormat = "您当前的比例分成为%.1f%%";
    static constexpr auto kBackQuestion = "您已更改分成比例尚未保存，确定要返回？";
    static constexpr auto kDoneText = "操作成功";
    static constexpr auto kSlowText = "网络过慢，请稍候重试";
    static constexpr auto kDigitsText = "请输入数字";
    // The four tags must stay distinct, because the tag is what tells onRequestFinished which
    // request a reply belongs to.
    static constexpr auto kProportionTag = "getDividendProportion";
    static constexpr auto kListTag = "getParnerList";
    static constexpr auto kSaveTag = "changeDivide";
    static constexpr auto kDeleteTag = "deleteDivide";
    static constexpr auto kModifyNotification = "k_Notyfication_Modify_Divide";
    static constexpr auto kDeleteNotification = "k_Notyfication_Delete_Divide";
    static constexpr auto kAddedNotification = "changedDivide";
    static constexpr int kFooterHeight = 150;
    // Milliseconds, so this is one second.
    static constexpr qint64 kCloseDelayMs = 1000;
    static constexpr qint64 kKeyboardMs = 400;

    explicit DivideIntoViewController(QWidget* parent = nullptr);
    ~DivideIntoViewController() override;

    // A DocSevListModel or a clinic's ClinicServeModel; the screen keeps a copy.
    void setDocServiceModel(const BaseInfoPtr& record);
    BaseInfoPtr docServiceModel() const { return m_docServiceModel; }
    // Only the pointer is moved in; the doctor object itself stays shared with the caller, so a
    // change made on one side shows on the other.
    void setBeforeDoctorInfoModel(std::shared_ptr<DoctorInfoModel> doctor)
    {
        m_beforeDoctorInfoModel = std::move(doctor);
    }
    void setClinicModel(std::shared_ptr<ClinicModel> clinic) { m_clinicModel = std::move(clinic); }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }

    // "92%" from "0.92"; "0%" without a value.
    static QString proportionText(const QString& fraction);
    static double sumOf(const QList<std::shared_ptr<DivideModel>>& rows);

    // Returns the live list, not a snapshot, so the reference must not outlive the screen. The
    // const covers the list alone: the rows are shared pointers to non-const models and can still
    // be changed through it.
    const QList<std::shared_ptr<DivideModel>>& dataArray() const { return m_dataArray; }
    bool isEtid() const { return m_isEtid; }
    bool isManager() const;
    int dividendsOpen() const;
    // Fields, swipe delete and title; the footer buttons.
    bool mayEdit() const;
    bool mayUseButtons() const;
    // Null while there is no label, and null again after the label is destroyed, because the
    // member is a QPointer. Callers have to check; the same holds for tableView().
    QLabel* sumLabel() const { return m_sumLabel; }
    platform::TableView* tableView() const { return m_tableView; }

    void divideBtnClick();
    void addPartner();
    void backToPopPage();
    void addDivideModel(const QVariant& object);
    void keyboardWasShown(const platform::Notification& notification);
    void keyboardWillBeHidden();

    // platform::TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool canSwipeToDeleteRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    // divDelegate
    void postWith(const DivideModel& divideModel, int currentRow) override;
    // DividePartnerCell calls this instead of postWith when it refuses a change; its field then
    // keeps the old text, so there is no new percent to take over.
    void refusedPercentText() override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    // Pairs a row with its position for a deletion that is still waiting.
    struct PendingDelete {
        // Shared ownership keeps the model alive here even after it has left the member list.
        std::shared_ptr<DivideModel> row;
        // A bare position: it names the same row only while nothing before it in the list is added
        // or removed.
        int index = 0;
    };
    void setupView();
    QWidget* makeHeader() const;
    void deleteFinished(qint64 status, const std::optional<QString>& msg);
    void showSum();
    RecordList memberList() const;
    void moveTable(int to);

    BaseInfoPtr m_docServiceModel;
    std::shared_ptr<DoctorInfoModel> m_beforeDoctorInfoModel;
    std::shared_ptr<ClinicModel> m_clinicModel;
    // A cell edits its own copy of a DivideModel, so a typed percent is not in these rows until
    // postWith hands it over.
    QList<std::shared_ptr<DivideModel>> m_dataArray;
    std::shared_ptr<DivideModel> m_deletedDivideModel;
    // A list, so that more than one deletion can be waiting at a time.
    QList<PendingDelete> m_pendingDeletes;
    QString m_doctorPercentage;
    QString m_platformPercentage;
    QString m_doctorPercentageKite;
    QString m_platformPercentageKite;
    bool m_isEtid = false;
    QPointer<platform::TableView> m_tableView;
    QPointer<QLabel> m_sumLabel;
    int m_tableTop = 0;
    int m_tableShift = 0;
};
