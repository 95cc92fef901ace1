/*
 * Declares a screen that is its own table data source and delegate, so the rows, their heights and
 * the swipe all draw on one list. The clinic is handed in from outside and supplies the id for the
 * list and delete requests. The table, header and measuring cell are made later than the screen
 * itself, so they are held in pointers that start null and are tested before use.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class ClinicManagerCell;

// "云诊所管理员": the managers of one clinic. The signed-in manager adds a manager through the
// invitation screen and deletes any other with a swipe.
class ClinicManagerVC final : public BaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "云诊所管理员";
    static constexpr auto kAddTitle = "添加";
    // Tags the list request; an answer with another tag is ignored by onRequestFinished().
    static constexpr auto kListTag = "adminList";
    // Heard from viewDidLoad() on and answered with a new loadList(). The spelling is part of the
    // name: poster and observer must use exactly the same text.
    static constexpr auto kInvitedNotification = "k_Notyfication_Invite_Manager";
    // Posted by deleted(), after the server has accepted the delete.
    static constexpr auto kDeletedNotification = "K_Notyfication_delete_Manager";
    static constexpr auto kSelfText = "您不能删除您自己";
    static constexpr auto kConfirmText = "确定删除吗？";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    static constexpr int kHeaderHeight = 10;

    // The invitation screen belongs to its own screen, which installs its maker here; without a maker
    // "添加" opens nothing.
    using AddManagerMaker = std::function<platform::ViewController*(std::shared_ptr<ClinicModel> clinicModel)>;
    // One maker serves all instances of the screen, and a later call replaces the earlier one.
    static void setAddManagerMaker(AddManagerMaker maker);

    explicit ClinicManagerVC(std::shared_ptr<ClinicModel> clinicModel = nullptr, QWidget* parent = nullptr);
    ~ClinicManagerVC() override;

    // Does not load anything itself: the new clinic is used from the next request on.
    void setClinicModel(std::shared_ptr<ClinicModel> clinic) { m_clinicModel = std::move(clinic); }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }
    const QList<ManagerinfoModel>& dataList() const { return m_dataList; }
    platform::TableView* baseTable() const { return m_baseTable; }
    // Null until viewDidLoad() has run, like baseTable().
    platform::RefreshHeader* refreshHeader() const { return m_header; }

    void loadList();
    void addManager();
    // The swipe's delete button was tapped on the row.
    void deleteRow(int row);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool canSwipeToDeleteRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    // Receives the list answer only; a delete reports to the handler given in sendDelete().
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void sendDelete(const ManagerinfoModel& manager);
    void deleted(int managerId);

    // Shared with whoever opened the screen and passed on to the invitation maker. May be null, in
    // which case the requests carry the id 0.
    std::shared_ptr<ClinicModel> m_clinicModel;
    // In the server's order; a table row is an index into it.
    QList<ManagerinfoModel> m_dataList;
    QPointer<platform::TableView> m_baseTable;
    QPointer<platform::RefreshHeader> m_header;
    // Never shown: heightForRowAtIndexPath() makes it on first need and fills it to measure a row.
    QPointer<ClinicManagerCell> m_template;
};
