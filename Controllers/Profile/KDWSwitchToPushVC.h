#pragma once

#include "Controllers/Profile/TwoChoiceListVC.h"

// "设置接诊推送通知": consultation pushes on ("开启", `push_on` 0) or off ("关闭", 1). The check
// moves only when the server has taken the change.
class KDWSwitchToPushVC final : public TwoChoiceListVC {
    Q_OBJECT
public:
    static constexpr auto kTitle = "设置接诊推送通知";
    static constexpr auto kTag = "push";

    explicit KDWSwitchToPushVC(QWidget* parent = nullptr);

    // The marked row, which is also the `push_on` value; any other value marks no row.
    void setSwitchState(quint64 state) { m_markedRow = qint64(state); }
    quint64 switchState() const { return quint64(m_markedRow); }

protected:
    int valueOfRow(int row) const override;
    qint64 rowOfValue(int value) const override;
    void send(int value) override;
};
