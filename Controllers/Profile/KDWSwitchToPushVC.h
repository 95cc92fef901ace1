#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <optional>

// "设置接诊推送通知": consultation pushes on ("开启", `push_on` 0) or off ("关闭", 1). The check
// moves only when the server has taken the change.
class KDWSwitchToPushVC final : public BaseViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "设置接诊推送通知";
    static constexpr auto kTag = "push";
    static constexpr auto kFailedText = "修改失败";
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 10;

    explicit KDWSwitchToPushVC(QWidget* parent = nullptr);

    // The marked row, which is also the `push_on` value; any other value marks no row.
    void setSwitchState(quint64 state) { m_switchState = state; }
    quint64 switchState() const { return m_switchState; }
    platform::TableView* tableView() const { return m_tableView; }

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    quint64 m_switchState = 0;
    // The `push_on` being sent, until its answer.
    std::optional<int> m_sending;
    QPointer<platform::TableView> m_tableView;
};
