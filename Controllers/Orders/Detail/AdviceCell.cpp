/*
 * Lays out one advice row by hand and sizes the cell to fit. fillDataWithAdviceInfo resets the
 * pictures, text and note on each call, so a reused cell keeps nothing of its last row; picture
 * taps go from the strip through imgBtnAction to the delegate.
 */
#include "Controllers/Orders/Detail/AdviceCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"

#include <cmath>

using namespace DetailRowParts;

AdviceCell::AdviceCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
    , m_strip(std::make_unique<PictureStrip>(contentView(), QStringLiteral("医嘱图片")))
{
    setBackgroundColor(Palette::kWhite);
    label = OrderRowParts::label(contentView(), 14, kOrange, false);
    label->setText(QString::fromUtf8(kEmptyText));
    LayerBorder::apply(label, 0.5, kOrange, 0);
    label->hide();
    descriptionLab = OrderRowParts::label(contentView(), 14, kGrey, true);
    lineView = hairline(contentView());
    m_strip->setOnTap([this](int index) { imgBtnAction(index); });
}

void AdviceCell::imgBtnAction(int index)
{
    // Without a delegate the tap is dropped.
    if (m_delegate)
        m_delegate->postWithAdviceCell(this, index, m_images);
}

void AdviceCell::fillDataWithAdviceInfo(const std::optional<MessageAdviceModel>& message)
{
    const int w = screenWidth();
    const QString hrefs = message ? message->img_hrefs : QString();
    const QString content = message ? message->content : QString();
    m_images = splitHrefs(hrefs);
    // The note shows only when both parts are missing; no message at all counts as that.
    const bool empty = hrefs.isEmpty() && content.isEmpty();
    label->setGeometry(10, 10, w - 20, empty ? 30 : 0);
    label->setVisible(empty);

    const double stripBottom = m_strip->show(m_images, 10, QStringLiteral("two-dimensionalcode130"));
    const double textTop = m_images.isEmpty() ? 10 : stripBottom + 10;
    descriptionLab->setText(content);
    const int textHeight = content.isEmpty() ? 0 : wrappedTextHeight(descriptionLab->font(), content, w - 20);
    descriptionLab->setGeometry(10, int(std::lround(textTop)), w - 20, textHeight);
    descriptionLab->setVisible(!content.isEmpty());

    // With text 40 high and no pictures the row is 10 + 40 + 10 = 60. Pictures ending at 80 move
    // the text to 90 and make the row 140; pictures alone give 90, and the note alone 50.
    double height = 0;
    if (!content.isEmpty())
        height = textTop + textHeight + 10;
    else if (!m_images.isEmpty())
        height = stripBottom + 10;
    else
        height = 10 + 30 + 10;
    const int rowHeight = int(std::lround(height));
    // Uses the rounded height, so the line fills the row's last pixel.
    lineView->setGeometry(0, rowHeight - 1, w, 1);
    resize(w, rowHeight);
}
