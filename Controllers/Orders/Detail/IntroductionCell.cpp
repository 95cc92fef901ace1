/*
 * Presents a doctor's profile in one row and lets three long text blocks be expanded. Filling runs
 * from top to bottom, since a widget's position is read from the geometry of the one above it.
 * Whether a block is cut depends on a mark in the user defaults: a tap writes the mark and tells
 * the delegate, and the longer text appears when the row is filled again. The referral text must
 * be set before the fill, because it decides which marks stand under the name.
 */
#include "Controllers/Orders/Detail/IntroductionCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Button.h"

#include <QFontMetricsF>
#include <climits>
#include <cmath>

using namespace DetailRowParts;

namespace {

constexpr int kPictureSide = 60;

// Ties a text block to its expand button and to the defaults key and value that mark it as
// expanded. `value` must equal the button's tag less 1000, since that is what click() stores.
struct Block {
    QLabel* label;
    platform::Button* button;
    const char* key;
    int value;
};

// An invalid `border` colour, passed as {}, means no border: the width becomes 0 and the colour
// transparent.
void styleMark(QLabel* mark, const QString& text, const QColor& textColor, const QColor& border, const QColor& fill)
{
    mark->setText(text);
    mark->setStyleSheet(OrdersStyle::introductionMarkSheet(textColor, fill));
    LayerBorder::apply(mark, border.isValid() ? 1 : 0, border.isValid() ? border : Qt::transparent, 0);
}

// Measures the label's text and caps the result at the given box. Rounding up keeps a fractional
// width from clipping the last character.
QSize fitted(const QLabel* label, int width, int height)
{
    const QRectF r
        = QFontMetricsF(label->font()).boundingRect(QRectF(0, 0, width, height), Qt::TextWordWrap, label->text());
    return QSize(
        int(std::ceil(std::min<qreal>(r.width(), width))), int(std::ceil(std::min<qreal>(r.height(), height))));
}

} // namespace

IntroductionCell::IntroductionCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    QWidget* content = contentView();
    headImgView = new QLabel(content);
    headImgView->setScaledContents(true);
    headImgView->setGeometry(10, 10, kPictureSide, kPictureSide);
    LayerBorder::apply(headImgView, 0.3, kGrey, kPictureSide / 2.0);
    headImgView->hide();
    doctorNameLab = OrderRowParts::label(content, 17, Palette::kDark, false);
    positionLab = OrderRowParts::label(content, 14, Palette::kSecondaryText, false);
    statusLab = OrderRowParts::label(content, 14, kGrey, false);
    statusLab->setAlignment(Qt::AlignCenter);
    renzLab = OrderRowParts::label(content, 14, kGrey, false);
    renzLab->setAlignment(Qt::AlignCenter);
    renzLab->hide();
    whichHospitalLab = OrderRowParts::label(content, 14, Palette::kSecondaryText, true);
    for (QLabel** block : { &goodAtFieldLab, &workExperienceLab, &scientificResultsLab }) {
        *block = OrderRowParts::label(content, 14, kGrey, true);
        (*block)->setWordWrap(true);
        OrderRowText::makeRichLabel(*block);
    }
    // The tags run 1001, 1002, 1003 in the order of the blocks; click() reads them back to find
    // the block's key.
    int tag = 1001;
    for (platform::Button** button : { &firstButton, &secondButton, &thirdButton }) {
        *button = textButton(content, {}, ButtonStyle { .fontSize = 14, .titleColor = kGreen });
        (*button)->setProperty("tag", tag++);
        (*button)->hide();
        // The connection needs its own copy of the pointer, as the loop variable is gone by the
        // time of a tap.
        platform::Button* b = *button;
        connect(b, &QAbstractButton::clicked, this, [this, b] { click(b); });
    }
    firstLine = hairline(content);
    secondLine = hairline(content);
    thirdLine = hairline(content);
    imgBottomLine = hairline(content);
}

QString IntroductionCell::fillWithaString(const QString& caption, const QString& text)
{
    return OrderRowText::fillWithaString(caption, text);
}

QString IntroductionCell::cutText(const QString& text, int units)
{
    // Clamping lets callers pass a negative or too large count. If the last unit kept is the first
    // half of a surrogate pair, it is dropped too: one letter followed by an emoji is 3 units, and
    // a cut at 2 leaves just the letter.
    units = std::clamp(units, 0, int(text.size()));
    if (units > 0 && units < text.size() && text.at(units - 1).isHighSurrogate())
        --units;
    return text.left(units);
}

// The keys name a block and not a doctor, so a mark left behind would also expand that block for
// the next doctor shown.
void IntroductionCell::removeExpandedMarks()
{
    platform::UserDefaults& defaults = platform::Services::defaults();
    for (const char* key : { kGoodat, kWorkExperience, kScientific })
        defaults.removeObjectForKey(key);
    defaults.synchronize();
}

void IntroductionCell::setMarks(qint64 publish)
{
    // A non-empty referral text selects the pair of certification marks; otherwise a single mark
    // gives the audit state.
    const bool referral = !m_fromReferral.isEmpty();
    const QColor orange = kOrange;
    if (referral) {
        // Both marks follow the same status, so they are either both verified (15 and 20) or both
        // unverified (0, 5, 10 and 18).
        const bool verified = publish == 15 || publish == 20;
        const bool unverified = publish == 0 || publish == 5 || publish == 10 || publish == 18;
        if (!verified && !unverified)
            return;
        const QColor fill = verified ? kGreen : kGrey;
        styleMark(statusLab, verified ? QStringLiteral("身份证已认证") : QStringLiteral("身份证未认证"),
            Palette::kWhite, {}, fill);
        styleMark(renzLab, verified ? QStringLiteral("医师职业证已认证") : QStringLiteral("医师职业证未认证"),
            Palette::kWhite, {}, fill);
        renzLab->show();
        return;
    }
    switch (publish) {
    case 0:
        styleMark(statusLab, QStringLiteral("尚未提交审核"), Palette::kDeepRed, Palette::kDeepRed, {});
        break;
    case 5:
        styleMark(statusLab, QStringLiteral("审核中"), orange, orange, {});
        break;
    case 10:
        styleMark(statusLab, QStringLiteral("申请修改资料"), Palette::kDeepRed, Palette::kDeepRed, {});
        break;
    case 15:
        styleMark(statusLab, QStringLiteral("审核通过"), Palette::kWhite, {}, kGreen);
        break;
    // The same text as for 10; the colour, orange instead of deep red, tells the two apart.
    case 18:
        styleMark(statusLab, QStringLiteral("申请修改资料"), orange, orange, {});
        break;
    case 20:
        styleMark(statusLab, QStringLiteral("申请修改资料审核中"), orange, orange, {});
        break;
    default:
        return;
    }
    // Outside a referral one mark is enough. A reused row may still show the second from an
    // earlier referral fill.
    renzLab->hide();
}

void IntroductionCell::fillDataWithModel(const DoctorInfoModel& doctor)
{
    const int w = screenWidth();
    headImgView->show();
    RemoteImage::setImage(headImgView, doctor.avatar, QStringLiteral("docAddDefault"));
    doctorNameLab->setText(doctor.realname);
    positionLab->setText(doctor.title);
    setMarks(doctor.publish);

    // Two marks share the space right of the picture: a screen 375 wide leaves (375 - 40 - 60) / 2
    // = 137 for each.
    const int markWidth = (w - 40 - kPictureSide) / 2;
    const QSize nameSize = fitted(doctorNameLab, w, 20);
    doctorNameLab->setGeometry(kPictureSide + 20, 10, nameSize.width(), 20);
    // QRect::right() and bottom() name the last pixel inside the rectangle, so the + 1 here and
    // below gives the true edge before the gap is added. The title takes what the name leaves, and
    // never less than 0.
    positionLab->setGeometry(doctorNameLab->geometry().right() + 1 + 5, 10,
        std::max(0, w - 20 - kPictureSide - 5 - nameSize.width() - 30), 20);
    const QSize first = fitted(statusLab, markWidth, 17);
    statusLab->setGeometry(kPictureSide + 20, 10 + 20 + 5, first.width() + 5, first.height() + 3);
    const QSize second = fitted(renzLab, markWidth, 17);
    renzLab->setGeometry(
        statusLab->geometry().right() + 1 + 10, statusLab->y(), second.width() + 5, second.height() + 3);
    whichHospitalLab->setText(QStringLiteral("%1  %2").arg(doctor.hospital, doctor.projects));
    const QSize hospital = fitted(whichHospitalLab, w - 25 - kPictureSide, 20);
    whichHospitalLab->setGeometry(
        kPictureSide + 20, statusLab->geometry().bottom() + 1 + 5, hospital.width(), hospital.height());
    imgBottomLine->setGeometry(0, whichHospitalLab->geometry().bottom() + 1 + 10, w, 1);

    // The label has to be moved before its text is filled, because fillDataWithWord() keeps the
    // label's y and sets the height. The line below then reads that height, so this order must
    // hold for all three blocks.
    goodAtFieldLab->move(10, imgBottomLine->y() + 1 + 10);
    fillDataWithWord(QStringLiteral("擅长领域 : "), doctor.superioritys, goodAtFieldLab);
    firstLine->setGeometry(10, goodAtFieldLab->geometry().bottom() + 1 + 10, w - 20, 1);
    workExperienceLab->move(10, firstLine->y() + 1 + 10);
    fillDataWithWord(QStringLiteral("工作经历 : "), doctor.descriptions, workExperienceLab);
    secondLine->setGeometry(10, workExperienceLab->geometry().bottom() + 1 + 10, w - 20, 1);
    scientificResultsLab->move(10, secondLine->y() + 1 + 10);
    fillDataWithWord(QStringLiteral("科研成果/获奖介绍 : "), doctor.winning, scientificResultsLab);
    thirdLine->setGeometry(0, scientificResultsLab->geometry().bottom() + 1 + 9, w, 1);
    // The row ends 10 below the last block and the closing line starts 9 below it, which puts that
    // line on the row's last pixel.
    resize(w, scientificResultsLab->geometry().bottom() + 1 + 10);
}

void IntroductionCell::fillDataWithWord(const QString& caption, const QString& text, QLabel* label)
{
    const int w = screenWidth();
    const QList<Block> blocks {
        { goodAtFieldLab, firstButton, kGoodat, 1 },
        { workExperienceLab, secondButton, kWorkExperience, 2 },
        { scientificResultsLab, thirdButton, kScientific, 3 },
    };
    // The label identifies the block; a label that is not one of the three is left untouched.
    const auto found = std::find_if(blocks.begin(), blocks.end(), [label](const Block& b) { return b.label == label; });
    if (found == blocks.end())
        return;
    const QFontMetricsF metrics(label->font());
    // The width of one Chinese character serves as the unit for estimating how much text fits.
    // INT_MAX / 2 stands for unlimited height.
    const QRectF character
        = metrics.boundingRect(QRectF(0, 0, 100, INT_MAX / 2), Qt::TextWordWrap, QStringLiteral("字"));
    const float charWidth = float(character.width());
    const float lineHeight = float(character.height());
    const float perLine = float(w - 20) / charWidth;
    // Three lines less five characters, which leaves room for the dots and the button. With a
    // width of 375 and characters 14 wide, a line holds about 25.36 and the limit is about 71.07.
    const float limit = 3 * perLine - 5;
    // A missing mark reads as an empty text and converts to 0, which matches none of the values 1
    // to 3, so blocks start out collapsed.
    const bool expanded
        = platform::Services::defaults().stringForKey(QString::fromLatin1(found->key)).toInt() == found->value;

    QString shown = text;
    bool cut = false;
    if (!expanded && float(caption.size() + text.size()) > limit) {
        // The caption counts against the limit: with a limit of 71.07 and a caption of 7 units, 64
        // units of text remain before the dots. A caption longer than the limit leaves 0, not a
        // negative count.
        shown = cutText(text, std::max(0, int(limit - float(caption.size())))) + QStringLiteral("...");
        cut = true;
    }
    label->setText(fillWithaString(caption, shown));
    // The height is measured from the plain caption and the text actually shown, so a cut block
    // takes no more room than its shortened text.
    const int height = int(
        std::ceil(metrics.boundingRect(QRectF(0, 0, w - 20, INT_MAX / 2), Qt::TextWordWrap, caption + shown).height()));
    label->setGeometry(10, label->y(), w - 20, height);
    platform::Button* button = found->button;
    if (cut) {
        button->setTitle(QString::fromUtf8(kExpandTitle));
        // The button covers the right end of the last text line, 10 from the screen's edge. It
        // overlaps the label, hence the raise().
        button->setGeometry(w - 70, label->geometry().bottom() + 1 - int(lineHeight), 60, int(lineHeight));
        button->show();
        button->raise();
    } else {
        // A reused row must not keep the button of the doctor it showed before.
        button->hide();
    }
}

void IntroductionCell::click(platform::Button* button)
{
    const int tag = button->property("tag").toInt();
    const char* key = tag == 1001 ? kGoodat : tag == 1002 ? kWorkExperience : tag == 1003 ? kScientific : nullptr;
    if (!key)
        return;
    platform::UserDefaults& defaults = platform::Services::defaults();
    // Stores 1, 2 or 3, the value fillDataWithWord() compares with. It has to be written before
    // the delegate is told, so that a refill started from there already finds the block expanded.
    defaults.setObject(key, QString::number(tag - 1000));
    defaults.synchronize();
    button->hide();
    if (m_delegate)
        m_delegate->postWithNotification();
}
