/*
 * Builds a row with two evaluations, one above the other, and sizes the row to fit.
 * setCommentsModel() writes both texts first and places the widgets afterwards, because a box
 * takes its height from the text already in its label. The bottom of the first box decides where
 * the dividing line and the second evaluation go, and the bottom of the second gives the height of
 * the cell.
 */
#include "Controllers/Orders/Detail/QRVVipCommentCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/VideoAudioRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/ui/Image.h"

using namespace DetailRowParts;
using namespace VideoAudioRowParts;

namespace {

constexpr int kStarWidth = 73;
constexpr int kStarHeight = 13;

// One evaluation: its caption with the stars at the right, then the text in its box. Answers the
// bottom of the box.
int placeEvaluation(QLabel* caption, QLabel* stars, QWidget* box, QLabel* text, int top)
{
    // The text must already be set, as it is measured here. It wraps at w - 40: the box is w - 20
    // wide and keeps 10 free on either side. A one-line text counts as at least 20, so with top =
    // 50 the box starts at 78, is 36 high and the answer is 114.
    const int w = screenWidth();
    caption->setGeometry(10, top, w - 30 - kStarWidth, 20);
    stars->setGeometry(w - 10 - kStarWidth, top + 3, kStarWidth, kStarHeight);
    const int textHeight = std::max(20, wrappedTextHeight(text->font(), text->text(), w - 40));
    box->setGeometry(10, top + 28, w - 20, textHeight + 16);
    text->setGeometry(10, 8, w - 40, textHeight);
    return top + 28 + textHeight + 16;
}

void fillEvaluation(QLabel* text, QWidget* box, const QString& content)
{
    // Colour and border are set in both cases, because a reused cell may still show the orange
    // look of a missing text.
    const bool present = !content.isEmpty();
    text->setText(present ? content : QString::fromUtf8(QRVVipCommentCell::kNoCommentText));
    setTextColor(text, present ? kValueGrey : kOrange);
    LayerBorder::apply(box, present ? 0 : 0.5, kOrange);
}

} // namespace

QRVVipCommentCell::QRVVipCommentCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    serverTitleLab = sectionTitle(content, greenLine, kLineGreen);
    serverTitleLab->setText(QStringLiteral("用户评价"));
    constTitle1 = OrderRowParts::label(content, 14, kCaptionGrey, false);
    constTitle1->setText(QStringLiteral("对医生的评价"));
    constTitle2 = OrderRowParts::label(content, 14, kCaptionGrey, false);
    constTitle2->setText(QStringLiteral("对服务的评价"));
    borderView1 = new QWidget(content);
    borderView2 = new QWidget(content);
    subTitle1 = OrderRowParts::label(borderView1, 17, kDarkGrey, true);
    subTitle2 = OrderRowParts::label(borderView2, 17, kDarkGrey, true);
    grayLine = hairline(content);
    for (QLabel** star : { &doctorStar, &serverStar }) {
        *star = new QLabel(content);
        (*star)->setScaledContents(true);
    }
}

void QRVVipCommentCell::setCommentsModel(const CommentsModel& commentsModel)
{
    fillEvaluation(subTitle1, borderView1, commentsModel.doctor_content);
    fillEvaluation(subTitle2, borderView2, commentsModel.service_content);
    // The picture's name is made from the number of stars: 4 gives "star4".
    doctorStar->setPixmap(platform::imageNamed(QStringLiteral("star%1").arg(commentsModel.doctor_star)));
    serverStar->setPixmap(platform::imageNamed(QStringLiteral("star%1").arg(commentsModel.service_star)));
    const int w = screenWidth();
    // With two one-line texts the first box ends at 114, the line lies at 124, the second
    // evaluation starts at 135 and ends at 199, and the cell becomes 209 high.
    const int first = placeEvaluation(constTitle1, doctorStar, borderView1, subTitle1, 50);
    grayLine->setGeometry(10, first + 10, w - 20, 1);
    const int second = placeEvaluation(constTitle2, serverStar, borderView2, subTitle2, first + 21);
    resize(w, second + 10);
}
