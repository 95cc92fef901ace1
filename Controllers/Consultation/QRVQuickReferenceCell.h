#pragma once

#include "Models/Orders/OrderReceiveModel.h"
#include "Platform/ui/TableViewCell.h"

#include <optional>

class QLabel;
namespace platform {
class Button;
}

// A quick consultation request in the "快速接诊" list: the patient's picture, name, sex and age, the
// service, the time, the request's state and, while it waits, the accept button, which sends
// "BtnClickEvent" up to the screen.
class QRVQuickReferenceCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVQuickReferenceCell";
    static constexpr auto kBtnClickEvent = "BtnClickEvent";
    static constexpr auto kUserInfoOrderReceiveModel = "UserInfoOrderReceiveModel";
    static constexpr int kHeight = 80;

    explicit QRVQuickReferenceCell(QWidget* parent = nullptr);

    void setOrderReceiveModel(const OrderReceiveModel& model);
    const std::optional<OrderReceiveModel>& orderReceiveModel() const { return m_model; }
    void quickBtnClick();

    QLabel* headImage() const { return m_headImage; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* serverNameLabel() const { return m_serverNameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* tipLabel() const { return m_tipLabel; }
    platform::Button* quickBtn() const { return m_quickBtn; }

private:
    std::optional<OrderReceiveModel> m_model;
    QLabel* m_headImage = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_serverNameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
    platform::Button* m_quickBtn = nullptr;
};
