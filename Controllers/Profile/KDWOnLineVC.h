#pragma once

#include "Controllers/Profile/TwoChoiceListVC.h"

// "设置服务状态": the doctor's state inside his online time slots, "正在服务" or "忙碌". The check
// moves only when the server has taken the change.
class KDWOnLineVC final : public TwoChoiceListVC {
    Q_OBJECT
public:
    static constexpr auto kTitle = "设置服务状态";
    static constexpr auto kTag = "OnLineState";
    static constexpr auto kFooterTitle = "状态说明";
    static constexpr auto kTip = "温馨提示：部分手机半小时左右程序会自动被关闭导致离线，请经常关注在线状态并保持在线！";

    explicit KDWOnLineVC(QWidget* parent = nullptr);

    // The marked row: `im_online` − 1; any other value marks no row.
    void setOnLineState(qint64 state) { m_markedRow = state; }
    qint64 onLineState() const { return m_markedRow; }

    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;

protected:
    int valueOfRow(int row) const override;
    qint64 rowOfValue(int value) const override;
    void send(int value) override;

private:
    QWidget* makeFooter() const;
};
