/*
 * Declares a screen that is both data source and delegate of its own one-row table. The caller
 * hands in the clinic before showing it; the answers to the list request then fill the proofs that
 * the row's state and the tap read.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <memory>

// The clinic's certification list: the identity proof of its manager, with its state; the row opens
// the document screen.
class ClinicIdentityViewController final : public BaseViewController,
                                           public platform::TableViewDataSource,
                                           public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kRowTitle = "云诊所管理员身份认证";
    // Handed to the document screen as its sender type when the row is tapped.
    static constexpr qint64 kManagerIdentity = 8;

    explicit ClinicIdentityViewController(QWidget* parent = nullptr);
    ~ClinicIdentityViewController() override;

    // Keeps a copy: later changes to the caller's clinic, such as its verified mark, reach this
    // screen only through another call.
    void setClinicModel(const ClinicModel& clinic) { m_clinicModel = clinic; }
    // Set by the record page from its clinic; the list itself does not read it.
    void setAdminverified(qint64 verified) { m_adminverified = verified; }

    const QList<std::shared_ptr<GetIdentityImageModel>>& identityImgArr() const { return m_identityImgArr; }
    platform::TableView* tableView() const { return m_tableView; }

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
    void viewWillAppear(bool animated) override;

private:
    void loadList();

    ClinicModel m_clinicModel;
    qint64 m_adminverified = 0;
    // Replaced as a whole by an answer with status 200; the row's state comes from the first
    // entry.
    QList<std::shared_ptr<GetIdentityImageModel>> m_identityImgArr;
    // The table is a child of this screen and goes with it; the QPointer then turns null instead
    // of dangling.
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::RefreshHeader> m_header;
    // Assigned in viewDidLoad() and kept for the destructor, which needs it to end the
    // registration.
    platform::NotificationCenter::ObserverId m_identityObserver {};
};
