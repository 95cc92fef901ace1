/*
 * Fills and lays out three kinds of article row by hand, from the screen width and the measured
 * title. The base setListMod sets the texts and the read colour, and each subclass calls it first
 * because its layout depends on the new title. fittingHeight then reports the height of the
 * content last filled in, so it must be called after setListMod.
 */
#include "Controllers/News/NewsArticleCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/News/NSDate+TimeInterval.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AspectFillView.h"
#include "Platform/ui/MainScreen.h"

#include <algorithm>

namespace news_article_cell_detail {
constexpr int kMargin = 10;
constexpr int kSourceHeight = 15;
constexpr int kDateWidth = 90;
constexpr auto kPlaceholder = "img_186x140";

int screenWidth()
{
    return platform::MainScreen::main().width();
}

// Mouse events pass through the picture, so a tap on it reaches the row beneath.
QLabel* picture(QWidget* parent)
{
    auto* view = new platform::AspectFillView(parent);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Measures the text the label holds now, so the title must be set first.
int titleHeight(const QLabel* label, int width)
{
    return wrappedTextHeight(label->font(), label->text(), width);
}
} // namespace news_article_cell_detail

// The labels start empty and without frames; setListMod in the base supplies the texts, and the
// subclasses place them.
NewsArticleCell::NewsArticleCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_titleLabel = plainLabel(contentView(), {},
        LabelStyle { .fontSize = kTitleFontSize, .color = NewsStyle::kUnreadTitle, .wordWrap = true });
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sourceLab
        = plainLabel(contentView(), {}, LabelStyle { .fontSize = kSourceFontSize, .color = NewsStyle::kSourceGrey });
    m_dateLab = plainLabel(contentView(), {},
        LabelStyle { .fontSize = kSourceFontSize,
            .color = NewsStyle::kSourceGrey,
            .alignment = Qt::AlignRight | Qt::AlignVCenter });
    setSelectionStyle(SelectionStyle::None);
}

// The ids are stored as strings and compared as numbers. When nothing has been stored yet, the
// article counts as unread.
bool NewsArticleCell::isRead(int articleId)
{
    const QVariant stored = platform::Services::defaults().objectForKey(kReadKey);
    if (!stored.isValid())
        return false;
    const QStringList ids = stored.toStringList();
    return std::any_of(ids.begin(), ids.end(), [articleId](const QString& id) { return id.toInt() == articleId; });
}

// Can run many times on one row, so it sets every label again, with a substitute for a missing
// source. A publication time that cannot be parsed leaves the date empty.
void NewsArticleCell::setListMod(const ListMod& listMod)
{
    m_listMod = listMod;
    m_titleLabel->setText(listMod.title);
    m_sourceLab->setText(listMod.source.isEmpty() ? QString::fromUtf8(kUnknownSource) : listMod.source);
    m_dateLab->setText(NSDateTimeInterval::publicTimeDescription(listMod.public_at));
    // Every fill starts unread, so that a reused row of a read article does not stay grey.
    m_isRed = isRead(listMod.id);
    setTextColor(m_titleLabel, m_isRed ? NewsStyle::kReadTitle : NewsStyle::kUnreadTitle);
}

OnlyTextViewCell::OnlyTextViewCell(QWidget* parent)
    : NewsArticleCell(QString::fromLatin1(kReuseIdentifier), parent)
{
}

void OnlyTextViewCell::setListMod(const ListMod& listMod)
{
    namespace d = news_article_cell_detail;
    NewsArticleCell::setListMod(listMod);
    const int w = d::screenWidth();
    m_titleLabel->setGeometry(
        d::kMargin, d::kMargin, w - 2 * d::kMargin, d::titleHeight(m_titleLabel, w - 2 * d::kMargin));
    // QRect::bottom is y + height - 1, hence the + 1: a title 40 high at y 10 has bottom 49, and
    // the source line starts at 60.
    const int below = m_titleLabel->geometry().bottom() + 1 + d::kMargin;
    // On a 375 wide screen the source takes 265 from x 10 and ends at 275, where the date begins.
    m_sourceLab->setGeometry(d::kMargin, below, w - 2 * d::kMargin - d::kDateWidth, d::kSourceHeight);
    m_dateLab->setGeometry(w - d::kMargin - d::kDateWidth, below, d::kDateWidth, d::kSourceHeight);
}

// Reads the frame set by the last setListMod: a source line at y 60 and 15 high gives 75 + 10 =
// 85.
int OnlyTextViewCell::fittingHeight() const
{
    return m_sourceLab->geometry().bottom() + 1 + news_article_cell_detail::kMargin;
}

OneImgCell::OneImgCell(QWidget* parent)
    : NewsArticleCell(QString::fromLatin1(kReuseIdentifier), parent)
    , m_imgBtn(news_article_cell_detail::picture(contentView()))
{
    // The picture's place does not depend on the article, so it is set once: on a 375 wide screen
    // it starts at 375 - 10 - 112 = 253.
    m_imgBtn->setGeometry(
        news_article_cell_detail::screenWidth() - 10 - kPictureWidth, 10, kPictureWidth, kPictureHeight);
}

void OneImgCell::setListMod(const ListMod& listMod)
{
    namespace d = news_article_cell_detail;
    NewsArticleCell::setListMod(listMod);
    const int w = d::screenWidth();
    // Leaves a gap of 10 before the picture: on a 375 wide screen the text is 233 wide and ends at
    // 243.
    const int textWidth = w - 20 - m_imgBtn->width() - 10;
    m_titleLabel->setGeometry(d::kMargin, d::kMargin, textWidth, d::titleHeight(m_titleLabel, textWidth));
    const int below = m_titleLabel->geometry().bottom() + 1 + d::kMargin;
    m_sourceLab->setGeometry(d::kMargin, below, textWidth - d::kDateWidth, d::kSourceHeight);
    // The date is aligned to the end of the text column and not to the row, which keeps it clear
    // of the picture.
    m_dateLab->setGeometry(d::kMargin + textWidth - d::kDateWidth, below, d::kDateWidth, d::kSourceHeight);
    // The image list may be empty, so first() is reached only after the test; the empty address
    // goes along with the placeholder.
    RemoteImage::setImage(m_imgBtn, listMod.image.isEmpty() ? QString() : listMod.image.first().file_url,
        QString::fromLatin1(d::kPlaceholder));
}

int OneImgCell::fittingHeight() const
{
    // The title and the source under it, or the picture, whichever is taller.
    const int w = news_article_cell_detail::screenWidth();
    // Measured from the texts, not from the frames. The picture sets a minimum of 84 + 20 = 104: a
    // title of 40 with a source of 15 needs only 85, while a title of 60 needs 105 and wins.
    const int title = wrappedTextHeight(m_titleLabel->font(), m_titleLabel->text(), w - 20 - m_imgBtn->width() - 10);
    const int source = wrappedTextHeight(m_sourceLab->font(), m_sourceLab->text(), w - 20);
    return std::max(title + 20 + source + 10, m_imgBtn->height() + 20);
}

MoreImgCell::MoreImgCell(QWidget* parent)
    : NewsArticleCell(QString::fromLatin1(kReuseIdentifier), parent)
{
    // Iterating by reference fills the member array itself.
    for (QLabel*& view : m_images)
        view = news_article_cell_detail::picture(contentView());
}

void MoreImgCell::setListMod(const ListMod& listMod)
{
    namespace d = news_article_cell_detail;
    NewsArticleCell::setListMod(listMod);
    const int w = d::screenWidth();
    m_titleLabel->setGeometry(
        d::kMargin, d::kMargin, w - 2 * d::kMargin, d::titleHeight(m_titleLabel, w - 2 * d::kMargin));
    // Three pictures and two gaps of 5 share the width between the margins: 375 gives 345 / 3 =
    // 115 wide and 86 high, at x 10, 130 and 250.
    const int pictureWidth = (w - 2 * d::kMargin - 2 * 5) / 3;
    const int pictureHeight = pictureWidth * 3 / 4;
    const int top = m_titleLabel->geometry().bottom() + 1 + d::kMargin;
    // All three frames are set whatever the number of pictures, so the row's height does not
    // depend on it.
    for (int i = 0; i < 3; ++i)
        m_images[i]->setGeometry(d::kMargin + i * (pictureWidth + 5), top, pictureWidth, pictureHeight);
    const int below = top + pictureHeight + d::kMargin;
    m_dateLab->setGeometry(w - d::kMargin - d::kDateWidth, below, d::kDateWidth, d::kSourceHeight);
    m_sourceLab->setGeometry(d::kMargin, below, w - d::kDateWidth - d::kMargin, d::kSourceHeight);
    const qsizetype count = listMod.image.size();
    if (count == 2 || count == 3) {
        for (int i = 0; i < 3; ++i) {
            const bool shown = i < count;
            // Visibility is set both ways because a reused row may have hidden its third picture
            // for an earlier article with two.
            m_images[i]->setVisible(shown);
            if (shown)
                RemoteImage::setImage(m_images[i], listMod.image[i].file_url, QString::fromLatin1(d::kPlaceholder));
        }
    } else {
        // No pictures to set: the row shows the placeholders.
        for (QLabel* view : m_images) {
            // Brings back a picture hidden by an earlier fill of the same row.
            view->setVisible(true);
            RemoteImage::setImage(view, QString(), QString::fromLatin1(d::kPlaceholder));
        }
    }
}

// The source line lies under the pictures, so its bottom edge already includes their height.
int MoreImgCell::fittingHeight() const
{
    return m_sourceLab->geometry().bottom() + 1 + news_article_cell_detail::kMargin;
}
