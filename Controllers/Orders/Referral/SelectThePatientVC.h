/*
 * Declares the patient step of a referral on top of the shared pinyin list, which asks it through
 * overrides which record class to parse, which parameters to send and how to regroup the answer.
 * The fans end up in m_dataList, a list of lists, while the chosen service travels along in
 * m_docSevListModel.
 */
#pragma once

#include "Controllers/Orders/Referral/PinyinListVC.h"
#include "Controllers/Utils/Cells/FansCell.h"
#include "Models/Contacts/ListModel.h"
#include "Models/Services/DocSevListModel.h"

#include <QList>
#include <QPointer>

// The first step of a referral: the doctor's fans by pinyin letter, to choose the patient.
class SelectThePatientVC final : public PinyinListVC {
    Q_OBJECT
public:
    static constexpr auto kGetFans = "getFans";
    static constexpr auto kNotice
        = "选择您希望转诊的患者，请注意您仅可以选择关注您的粉丝患者。如果其他患者希望通过您进"
          "行转诊，请邀请TA加入ziz微信公众号，并对您进行关注。（TA也可以通过扫描您的二维码直接"
          "进行关注。）";

    explicit SelectThePatientVC(QWidget* parent = nullptr);

    const DocSevListModel& docSevListModel() const { return m_docSevListModel; }
    // Keeps its own copy of the record, so later changes to the caller's record do not reach this
    // screen; call it again to pass them on.
    void setDocSevListModel(const DocSevListModel& model) { m_docSevListModel = model; }
    // A reference into the screen: copy it if it must outlive the screen or the next regrouping.
    const QList<QList<ListModel>>& dataList() const { return m_dataList; }

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    // An empty optional, which is distinct from an empty string: paramsFor takes the same optional
    // type and has to cope with no name.
    std::optional<QString> firstName() const override { return std::nullopt; }
    const RecordClass* recordClass() const override;
    RequestParams paramsFor(const std::optional<QString>& name) const override;
    // Not const, unlike paramsFor, so the override may write m_dataList while it works out the
    // strings it returns.
    QStringList regroup(const BaseInfoPtr& response, const std::optional<RecordList>& dataList) override;

private:
    DocSevListModel m_docSevListModel;
    QList<QList<ListModel>> m_dataList;
    // Turns null by itself when the cell is destroyed, so test it before use.
    QPointer<FansCell> m_template;
};
