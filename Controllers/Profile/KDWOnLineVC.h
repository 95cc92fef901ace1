#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <optional>

// "设置服务状态": the doctor's state inside his online time slots, "正在服务" or "忙碌". The check
// moves only when the server has taken the change.
class KDWOnLineVC final : public BaseViewController,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "设置服务状态";
    static constexpr auto kTag = "OnLineState";
    static constexpr auto kFailedText = "修改失败";
    static constexpr auto kFooterTitle = "状态说明";
    static constexpr auto kTip = "温馨提示：部分手机半小时左右程序会自动被关闭导致离线，请经常关注在线状态并保持在线！";
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 10;

    explicit KDWOnLineVC(QWidget* parent = nullptr);

    // The marked row: `im_online` − 1; any other value marks no row.
    void setOnLineState(qint64 state) { m_onLineState = state; }
    qint64 onLineState() const { return m_onLineState; }
    platform::TableView* tableView() const { return m_tableView; }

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

private:
    QWidget* makeFooter() const;

    qint64 m_onLineState = -1;
    // The `im_online` being sent, until its answer.
    std::optional<int> m_sending;
    QPointer<platform::TableView> m_tableView;
};
