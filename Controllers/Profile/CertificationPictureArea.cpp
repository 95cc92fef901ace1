/*
 * Stacks an optional title, a square picture button and an example link, each placed from the
 * geometry of the piece above it. Taps leave as signals, so the page decides what they do.
 * Pictures taken now and pictures on file both reach m_picture through RemoteImage, and
 * hasPicture() and picture() read that label's pixmap back, so no second copy of the picture is
 * kept here.
 */
#include "Controllers/Profile/CertificationPictureArea.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/AspectFillView.h"
#include "Platform/ui/Image.h"

CertificationPictureArea::CertificationPictureArea(const QString& title, int width, QWidget* parent)
    : QWidget(parent)
{
    int top = 0;
    if (!title.isEmpty()) {
        const LabelStyle style { .color = Palette::kMidGrey };
        // The label takes the text's own size, capped at the area's width and a height of 100. A
        // title 20 high puts the button at 20 + 10 = 30.
        const QSize size = QFontMetrics(fontOf(style)).size(Qt::TextSingleLine, title).boundedTo(QSize(width, 100));
        m_titleLabel = plainLabel(this, title, style, QRect(QPoint(0, 0), size));
        top = size.height() + 10;
    }
    auto* button = new QRVBaseBtn(this);
    button->setGeometry(0, top, width, width);
    button->setBackgroundImage(platform::imageNamed(QStringLiteral("greenLine")));
    button->setAccessibleName(title.isEmpty() ? QStringLiteral("添加图片") : title);
    connect(button, &QAbstractButton::clicked, this, &CertificationPictureArea::imageTapped);
    m_imageBtn = button;
    auto* picture = new platform::AspectFillView(button);
    picture->setGeometry(button->rect());
    // The picture covers the whole button, so without this it would take the clicks meant for the
    // button.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture = picture;
    // Created after the picture, so it lies above it. At a width of 300 the mark stands at ((300 -
    // 88) / 2, (300 - 64) / 2) = (106, 118).
    m_addImageView = imageView(button, QStringLiteral("add_p"),
        QRect((width - kAddMarkWidth) / 2, (width - kAddMarkHeight) / 2, kAddMarkWidth, kAddMarkHeight));

    const ButtonStyle exampleStyle { .titleColor = AppStyle::kGreen, .pressedTitleColor = Palette::kSecondaryText };
    const QString exampleTitle = QStringLiteral("(查看示例)");
    const QSize fitted = QFontMetrics(fontOf(exampleStyle)).size(Qt::TextSingleLine, exampleTitle) + QSize(4, 8);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. With a button 300
    // wide and a link 80 wide the link starts at 299 + 1 - 80 = 220 and ends flush with the
    // button.
    m_exampleBtn = textButton(this, exampleTitle, exampleStyle,
        QRect(button->geometry().right() + 1 - fitted.width(), button->geometry().bottom() + 1, fitted.width(),
            fitted.height()));
    connect(m_exampleBtn, &QAbstractButton::clicked, this, &CertificationPictureArea::exampleTapped);
    // The height depends on the title and the link's font, so it is settled only once the link is
    // placed.
    resize(width, m_exampleBtn->geometry().bottom() + 1);
}

void CertificationPictureArea::showPicture(const QImage& picture)
{
    // Through the loader, so that a stored picture still loading does not replace this one.
    RemoteImage::setImage(m_picture, QString(), QPixmap::fromImage(picture));
    // loadPicture() leaves the mark as it is; for a stored picture the page settles it through
    // setAddMarkHidden().
    m_addImageView->hide();
}

void CertificationPictureArea::loadPicture(const QString& address)
{
    // An empty address means nothing is on file, and whatever is shown stays.
    if (address.isEmpty())
        return;
    // The service's document addresses may be paths on its own host.
    const bool full = address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
    // Identity papers and licences stay in memory only, out of the loader's disk cache.
    RemoteImage::setPrivateImage(m_picture, full ? address : quordoctorApi::getServerImage(address).toString());
}

bool CertificationPictureArea::hasPicture() const
{
    // Tells what the label holds at this moment: a first picture still loading does not count yet.
    return !m_picture->pixmap().isNull();
}

QImage CertificationPictureArea::picture() const
{
    // A null image when the label holds no picture, so ask hasPicture() first.
    return m_picture->pixmap().toImage();
}

void CertificationPictureArea::setAddMarkHidden(bool hidden)
{
    m_addImageView->setHidden(hidden);
}
