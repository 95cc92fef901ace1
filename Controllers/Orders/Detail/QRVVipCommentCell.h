#pragma once

#include "Models/Orders/CommentsModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// The member's evaluation of a video or voice consultation: of the doctor and of the service, each
// with its stars, or an orange note for a missing text.
class QRVVipCommentCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVVipCommentCell";
    static constexpr auto kNoCommentText = "该用户暂未添加评价";

    explicit QRVVipCommentCell(QWidget* parent = nullptr);

    void setCommentsModel(const CommentsModel& commentsModel);

    QLabel* serverTitleLab;
    QWidget* greenLine;
    QLabel* constTitle1;
    QLabel* subTitle1;
    QWidget* borderView1;
    QWidget* grayLine;
    QLabel* constTitle2;
    QLabel* subTitle2;
    QWidget* borderView2;
    QLabel* doctorStar;
    QLabel* serverStar;
};
