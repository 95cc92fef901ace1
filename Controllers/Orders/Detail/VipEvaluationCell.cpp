/*
 * Stacks three blocks of caption, comment text and star picture, for the clinic, the doctor and
 * the service. The constructor creates the labels and lines once; fillDataWithInfo then sets the
 * texts and works downwards, each block starting from the measured bottom of the one above. Star
 * pictures go in last, because they are centred on captions that must already be placed. The row's
 * height is the result of that chain, so it is right only after a fill.
 */
#include "Controllers/Orders/Detail/VipEvaluationCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Image.h"

#include <QFontMetrics>
#include <climits>

using namespace DetailRowParts;

namespace {
constexpr int kEvaluationStarWidth = 73;
constexpr int kEvaluationStarHeight = 13;
} // namespace

VipEvaluationCell::VipEvaluationCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , imgArray { QStringLiteral("star0"), QStringLiteral("star1"), QStringLiteral("star2"), QStringLiteral("star3"),
        QStringLiteral("star4"), QStringLiteral("star5") }
{
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    ucEvaForClinLab = OrderRowParts::label(content, 14, kGrey, false);
    ucEvaForClinLab->setText(QStringLiteral("对云诊所的评价"));
    ucEvaForDocLab = OrderRowParts::label(content, 14, kGrey, false);
    ucEvaForSeverLab = OrderRowParts::label(content, 14, kGrey, false);
    evaForClinLab = OrderRowParts::label(content, 17, Palette::kText, true);
    evaForDocLab = OrderRowParts::label(content, 17, Palette::kText, true);
    evaForSeverLab = OrderRowParts::label(content, 17, Palette::kText, true);
    // The loop goes over the addresses of the members, so the new labels land in the members
    // themselves.
    for (QLabel** star : { &starForClinImg, &starForDocImg, &starForServerImg }) {
        *star = new QLabel(content);
        (*star)->setScaledContents(true);
    }
    firstLine = hairline(content);
    secondLine = hairline(content);
    thirdLine = hairline(content);
    // This caption's text and position never change, so it is placed once here; fillDataWithInfo
    // starts its chain from this geometry.
    place(ucEvaForClinLab, 10, 160);
}

QString VipEvaluationCell::starImageName(int star)
{
    return star >= 0 && star <= 5 ? QStringLiteral("star%1").arg(star) : QString();
}

// The label's text fitted within the width it is given, as the row measures its labels.
void VipEvaluationCell::place(QLabel* label, int top, int width)
{
    // The height is practically unlimited so that wrapped text is measured in full, and halving
    // INT_MAX leaves room for QRect's integer arithmetic.
    const QRect fitted
        = QFontMetrics(label->font())
              .boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::AlignLeft | Qt::TextWordWrap, label->text());
    // An empty text gets a 0 by 0 label: a missing comment takes no height, while the fixed gaps
    // around it stay.
    label->setGeometry(
        10, top, label->text().isEmpty() ? 0 : fitted.width(), label->text().isEmpty() ? 0 : fitted.height());
}

void VipEvaluationCell::fillDataWithInfo(const OrderModel& order)
{
    const int w = screenWidth();
    evaForClinLab->setText(order.clinic_comment.content);
    // QRect::bottom() is the last row inside, hence the + 1. A caption 17 high at y 10 has
    // bottom() 26, so the comment starts at 37.
    place(evaForClinLab, ucEvaForClinLab->geometry().bottom() + 1 + 10, w - 20);
    const int clinBottom = evaForClinLab->y() + evaForClinLab->height();
    firstLine->setGeometry(10, clinBottom + 5, w - 20, 1);
    ucEvaForDocLab->setText(QStringLiteral("对医生的评价"));
    place(ucEvaForDocLab, clinBottom + 10, 160);
    evaForDocLab->setText(order.doctor_comment.content);
    place(evaForDocLab, ucEvaForDocLab->y() + ucEvaForDocLab->height() + 10, w - 20);
    const int docBottom = evaForDocLab->y() + evaForDocLab->height();
    secondLine->setGeometry(10, docBottom + 5, w - 20, 1);
    ucEvaForSeverLab->setText(QStringLiteral("对服务的评价"));
    place(ucEvaForSeverLab, docBottom + 10, 160);
    evaForSeverLab->setText(order.service_comment.content);
    place(evaForSeverLab, ucEvaForSeverLab->y() + ucEvaForSeverLab->height() + 10, w - 20);
    const int serverBottom = evaForSeverLab->y() + evaForSeverLab->height();
    thirdLine->setGeometry(0, serverBottom + 9, w, 1);

    const QList<std::pair<QLabel*, std::pair<QLabel*, int>>> stars {
        { starForClinImg, { ucEvaForClinLab, order.clinic_comment.star } },
        { starForDocImg, { ucEvaForDocLab, order.doctor_comment.star } },
        { starForServerImg, { ucEvaForSeverLab, order.service_comment.star } },
    };
    for (const auto& [view, captionAndStar] : stars) {
        const auto& [caption, star] = captionAndStar;
        const QString name = starImageName(star);
        // A count the service should never send shows no stars rather than a wrong picture.
        view->setPixmap(name.isEmpty() ? QPixmap() : platform::imageNamed(name));
        view->setAccessibleName(name);
        // Right-aligned and centred on the caption: with the caption's centre at y 18, the top is
        // 18 - 6 = 12 and the 13 rows run from 12 to 24.
        view->setGeometry(w - 10 - kEvaluationStarWidth, caption->geometry().center().y() - kEvaluationStarHeight / 2,
            kEvaluationStarWidth, kEvaluationStarHeight);
    }
    resize(w, serverBottom + 10);
}
