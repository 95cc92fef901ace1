/*
 * Declares the referral order screen, which acts as its own table's data source and delegate and
 * also listens to two of its cells. Callers fill it through the setters before it is shown; those
 * only store values and neither reload nor fetch. From there the private helpers work in a chain:
 * rowOf names the kind of row, makeCell builds a cell for it and fill gives it the data. The
 * optional members tell what is known so far, and an empty one leads to a placeholder, a row
 * without height or a different notice.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Orders/Detail/IntroductionCell.h"
#include "Controllers/Orders/Detail/SymptomsCell.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/UserInfoModel.h"
#include "Models/Orders/OrderModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/ui/RefreshHeader.h"

#include <QHash>
#include <QPointer>
#include <optional>

// A referral order. `rtype` 0: the new referral to confirm (patient, expert or the platform's
// choice, the income note, the terms to tick, the submit row). `rtype` 102: an existing referral
// order, loaded by id and read-only. Any other type shows nothing.
class ReferralOrderVC final : public BaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public symAdvDelegate,
                              public showDelegate {
    Q_OBJECT
public:
    static constexpr quint64 kNewReferral = 0;
    static constexpr quint64 kExistingOrder = 102;
    static constexpr auto kOrderDetailList = "orderDetailList";
    static constexpr auto kCreateZZ = "createZZ";
    static constexpr auto kNewNotice = "请核对会员与医生信息，确认转诊条款协议，信息无误后请提交转诊申请订单。";
    // The two leading spaces here and in the next text set the words in from the placeholder's
    // frame.
    static constexpr auto kNoDoctorText = "  未选择任何医生，委托给ziz进行选择。";
    static constexpr auto kNoAttendeeText = "  等待会员完善赴约者信息。";
    static constexpr auto kSuccessText = "操作成功";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    // Time the success message stays up before the screen closes; submit remains blocked
    // meanwhile.
    static constexpr qint64 kCloseDelayMs = 1000;
    // Fits the label of ReferralParts::placeholderLabel: 10 above it, 30 for the label and 10
    // below.
    static constexpr int kPlaceholderRowHeight = 50;

    explicit ReferralOrderVC(QWidget* parent = nullptr);
    ~ReferralOrderVC() override;

    quint64 rtype() const { return m_rtype; }
    // Decides which set of sections is shown. The default is a new referral, so an existing order
    // has to be announced with kExistingOrder, along with its id.
    void setRtype(quint64 rtype) { m_rtype = rtype; }
    QString orderID() const { return m_orderID; }
    void setOrderID(const QString& id) { m_orderID = id; }
    const std::optional<DoctorInfoModel>& doctorMod() const { return m_doctorMod; }
    void setDoctorMod(const DoctorInfoModel& doctor) { m_doctorMod = doctor; }
    const std::optional<UserInfoModel>& userInfoMod() const { return m_userInfoMod; }
    void setUserInfoMod(const UserInfoModel& user) { m_userInfoMod = user; }
    const DocSevListModel& docSevListModel() const { return m_docSevListModel; }
    // Only the model's id is used here, sent as the service the referral is made under.
    void setDocSevListModel(const DocSevListModel& model) { m_docSevListModel = model; }
    QString hostingQRD() const { return m_hostingQRD; }
    void setHostingQRD(const QString& hosting) { m_hostingQRD = hosting; }
    // There is no setter: only the tick in the terms row changes it.
    bool isEnabled() const { return m_isEnabled; }
    const std::optional<OrderModel>& orderMod() const { return m_orderMod; }
    platform::TableView* baseTable() const { return m_baseTable; }

    // The notice above an existing order, in its expert or its platform form.
    QString existingNotice() const;

    void postWithNotification() override;
    void postWithSymptomsCell(SymptomsCell* cell, int selectedIndex, const QStringList& imageArray) override;
    void pushPreviewWithIndex(int index, const QStringList& imageUrls);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    // What a section's row shows.
    enum class Row { Empty, Member, Doctor, NoDoctor, Attendee, NoAttendee, Symptoms, IncomeNote, Terms, Submit };
    bool isNew() const { return m_rtype == kNewReferral; }
    bool isExisting() const { return m_rtype == kExistingOrder; }
    // Only whether the hosting string is empty matters to this class; its contents are not read. A
    // delegated referral is sent without a chosen doctor.
    bool isDelegated() const { return !m_hostingQRD.isEmpty(); }
    // The order's first line, from which the attendee, the symptoms and the introduced doctor are
    // read. Null while no order is loaded.
    const Order_item* firstLine() const;
    std::optional<UserInfoModel> member() const;
    // For an existing order this can differ from m_doctorMod: it comes from the line's referral,
    // not from the line itself.
    std::optional<DoctorInfoModel> introducedDoctor() const;
    Row rowOf(int section) const;
    static QString identifierOf(Row row);
    // A null parent leaves the new cell to the caller. makeCell sets the fixed texts and fill the
    // changing ones, so a cell needs both calls before it is shown or measured.
    platform::TableViewCell* makeCell(Row row, QWidget* parent);
    void fill(platform::TableViewCell* cell, Row row);
    void loadOrder();
    void submit();
    void openHelp(const QString& title, const QString& path);

    quint64 m_rtype = kNewReferral;
    QString m_orderID;
    // Handed in for a new referral, or taken from the order once it is loaded. When empty, the
    // request names target 0 and the notice uses its platform form.
    std::optional<DoctorInfoModel> m_doctorMod;
    std::optional<UserInfoModel> m_userInfoMod;
    DocSevListModel m_docSevListModel;
    QString m_hostingQRD;
    // Starts false, so the submit row stays shut until the terms are ticked.
    bool m_isEnabled = false;
    // A referral being created, or created: a second tap would create a second order.
    bool m_submitting = false;
    // Empty until a detail request succeeds; a failed one leaves the last order in place.
    std::optional<OrderModel> m_orderMod;
    // Null before viewDidLoad, and m_header also when no fetch is needed, so both are tested
    // before use.
    QPointer<platform::TableView> m_baseTable;
    QPointer<platform::RefreshHeader> m_header;
    // Hidden cells used only to measure row heights, at most one per identifier. The hash does not
    // own them: they are children of this screen, and Qt deletes them with it.
    QHash<QString, platform::TableViewCell*> m_templates;
};
