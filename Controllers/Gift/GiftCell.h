#pragma once

#include "Models/Account/DocGiftModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

namespace platform {
class Button;
} // namespace platform

// Told which gift's button was tapped.
class receiveDelegate {
public:
    virtual ~receiveDelegate() = default;
    virtual void postWithModel(const DocGiftModel& model) = 0;
};

// One gift's card: picture, name, description and the claim button below a hairline. Once given its
// gift, the cell's height is the row's.
class GiftCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "GiftCell";
    static constexpr auto kClaimedTitle = "已领取";
    static constexpr auto kFreeTitle = "免费领取礼品";

    explicit GiftCell(QWidget* parent = nullptr);

    void setDocGiftModel(const DocGiftModel& model);
    const DocGiftModel& docGiftModel() const { return m_docGiftModel; }
    void receiveAction();

    QWidget* backView;
    QLabel* headImgView;
    QLabel* titleLab;
    QLabel* subTitleLab;
    QWidget* lineView;
    platform::Button* receiveBtn;
    receiveDelegate* rDelegate = nullptr;

private:
    void initSubViews();

    DocGiftModel m_docGiftModel;
};
