#pragma once

#include "Controllers/Orders/Referral/ChooseExpertCell.h"
#include "Controllers/Orders/Referral/PinyinListVC.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/UserInfoModel.h"
#include "Models/Contacts/ListModel.h"
#include "Models/Services/DocSevListModel.h"

#include <QList>
#include <memory>

// The second step of a referral: the experts by pinyin letter, or the choice left to the platform's
// staff ("委托给ziz"); either opens the referral order to confirm.
class ChooseExpertVC final : public PinyinListVC {
    Q_OBJECT
public:
    static constexpr auto kGetExpertList = "getExpertList";
    static constexpr auto kNotice
        = "请您为您的患者选择最合适的医生，如果您不确定专家特长，您可以选择“委托给ziz”，ziz平台"
          "工作人员会帮助您的患者进行选择。";
    static constexpr auto kDelegationTitle = "委托给ziz";
    static constexpr auto kDelegationLine = "帮我挑选合适的专家";
    static constexpr auto kHostingQRD = "hostingQRD";
    static constexpr int kDelegationHeight = 85;

    explicit ChooseExpertVC(QWidget* parent = nullptr);

    const ListModel& fans() const { return m_fans; }
    void setFans(const ListModel& fans) { m_fans = fans; }
    const DocSevListModel& docSevListModel() const { return m_docSevListModel; }
    void setDocSevListModel(const DocSevListModel& model) { m_docSevListModel = model; }
    const QList<QList<std::shared_ptr<DoctorInfoModel>>>& dataList() const { return m_dataList; }

    // The patient as the referral order takes it: `idnumber` carries the fan's member id.
    static UserInfoModel userInfoOf(const ListModel& fans);
    // Opens the order with the choice of the expert left to the platform.
    void delegateChoice();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    std::optional<QString> firstName() const override { return QStringLiteral(""); }
    const RecordClass* recordClass() const override;
    RequestParams paramsFor(const std::optional<QString>& name) const override;
    QStringList regroup(const BaseInfoPtr& response, const std::optional<RecordList>& dataList) override;

private:
    ListModel m_fans;
    DocSevListModel m_docSevListModel;
    // The records as the answer holds them: grouping moves pointers, not whole records.
    QList<QList<std::shared_ptr<DoctorInfoModel>>> m_dataList;
};
