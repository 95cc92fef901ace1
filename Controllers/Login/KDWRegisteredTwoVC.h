/*
 * Declares a form page that is its own table data source and delegate, so row callbacks, the Next
 * button and the service's answers all arrive at one object and share its members. A doctor's
 * record comes in from outside through a setter and is held jointly with the caller. The table and
 * the button are only observed here, not owned by these pointers.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class DoctorInfoModel;

// Step 2 of a doctor's registration: seven profile rows, each opening the editor of its field. The
// rows show what the service holds, read again at every appearance; Next needs all seven set and
// records the step on the service.
class KDWRegisteredTwoVC final : public BaseViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowCount = 7;
    static constexpr auto kUnsetText = "未设置";
    static constexpr auto kSetText = "已设置";
    static constexpr auto kIncompleteText = "请将您的基本信息填写完整";
    // The adjacent literals join into one string, so the line split adds no break; the visible
    // break is the \n\n before the closing question.
    static constexpr auto kBackMessage
        = "您的帐号已经生成，但资料未完善，建议您继续填写资料并提交认证，成为ziz正式医生。"
          "如果您选择返回，下次直接登录后继续完成注册流程。\n\n您确定返回登录界面吗？";

    explicit KDWRegisteredTwoVC(QWidget* parent = nullptr);

    // Shares ownership instead of copying: an edit made through the caller's pointer is seen here
    // too, and the record lives as long as either side holds it.
    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    // Returns a reference into the screen, so a caller that outlives the screen or needs a fixed
    // snapshot has to copy the list.
    const QStringList& titArray() const { return m_titArray; }
    const QStringList& dataArray() const { return m_dataArray; }
    platform::TableView* tabView() const { return m_tabView; }
    platform::Button* nextBtn() const { return m_nextBtn; }

    void nextBtnClick();
    void leftAc() override;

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
    void getDocInfo();
    void docInfoAnswered(const BaseInfoPtr& result, qint64 status);
    void openThirdStep();

    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    QStringList m_titArray;
    QStringList m_dataArray;
    // Set by the first record answer: until then Next has nothing to judge.
    bool m_loaded = false;
    // QPointer turns null when the widget is destroyed, so tabView() and nextBtn() can return null
    // before the widgets are built and after they are gone.
    QPointer<platform::TableView> m_tabView;
    QPointer<platform::Button> m_nextBtn;
};
