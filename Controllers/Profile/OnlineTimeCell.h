#pragma once

#include "Models/Account/OnlineStateModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <memory>

namespace platform {
class Button;
}

// A row of the weekly online times: the slot's text and its choice image ("checked" or "check").
class OnlineTimeCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "OnlineTimeCell";
    // The part-of-day labels cover the row's left end.
    static constexpr int kLabelColumn = 60;

    explicit OnlineTimeCell(QWidget* parent = nullptr);

    void setOnlineModel(const std::shared_ptr<OnlineStateModel>& model);
    std::shared_ptr<OnlineStateModel> onlineModel() const { return m_onlineModel; }
    platform::Button* markBtn() const { return m_markBtn; }
    QLabel* titleLab() const { return m_titleLab; }

private:
    std::shared_ptr<OnlineStateModel> m_onlineModel;
    QPointer<platform::Button> m_markBtn;
    QPointer<QLabel> m_titleLab;
};
