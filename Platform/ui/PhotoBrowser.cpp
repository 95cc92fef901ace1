/*
 * Shows one photo at a time on black, with a counter, a done button, arrows and swipes. The
 * delegate supplies the count and the photos. Arrows and swipes change the index through
 * setCurrentPhotoIndex(), and that and reloadData() both end in showCurrent(), which refreshes the
 * counter, arrows and picture together. The index is clamped to the count read by the last
 * reloadData(), so the count has to be current before an index is chosen.
 */
#include "Platform/ui/PhotoBrowser.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/Palette.h"
#include "Platform/ui/SwipeGestureRecognizer.h"

#include <QPainter>
#include <QResizeEvent>

namespace platform {

namespace {

// A picture fitted into the view with its proportions kept, whoever sets it (the remote loader sets
// pictures of any size).
class FittedPicture final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Fits the picture at paint time, so a resize or a newly set pixmap needs no rescaling
    // elsewhere. A 400 by 200 picture in a 320 by 320 view becomes 320 by 160, drawn 80 pixels
    // down.
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize size = picture.size().scaled(this->size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), picture);
    }
};

Button* barButton(QWidget* parent, const QString& title, const QString& accessibleName)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleColor(platform::palette::kWhite);
    // The arrows' titles are bare symbols, so assistive tools need a name in words.
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

PhotoBrowser::PhotoBrowser(PhotoBrowserDelegate* delegate, QWidget* parent)
    : ViewController(parent)
    , m_delegate(delegate)
{
}

void PhotoBrowser::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Without this a child widget does not paint its palette's window colour, and the black set
    // below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::palette::kBlack);
    setPalette(p);
    m_photo = new FittedPicture(this);
    m_photo->setAccessibleName(QStringLiteral("图片"));
    m_counter = new QLabel(this);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setStyleSheet(palette::photoCounterSheet());
    m_done = barButton(this, QStringLiteral("完成"), QStringLiteral("完成"));
    m_previous = barButton(this, QStringLiteral("‹"), QStringLiteral("上一张"));
    m_next = barButton(this, QStringLiteral("›"), QStringLiteral("下一张"));
    // The button does not close the browser itself; it only tells the delegate.
    connect(m_done, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->photoBrowserDidFinishModalPresentation(this);
    });
    connect(m_previous, &QAbstractButton::clicked, this, [this] { showPreviousPhotoAnimated(true); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { showNextPhotoAnimated(true); });
    auto* swipe = new SwipeGestureRecognizer(this);
    swipe->setDirection(
        SwipeGestureRecognizer::Directions(SwipeGestureRecognizer::Left | SwipeGestureRecognizer::Right));
    // Swiping left brings the next photo, as if the row were pushed along. The recognizer is
    // attached to the picture only, not to the bars.
    connect(swipe, &GestureRecognizer::triggered, this, [this, swipe](GestureRecognizer* r) {
        if (r->state() != GestureRecognizer::Recognized)
            return;
        if (swipe->recognizedDirection() == SwipeGestureRecognizer::Left)
            showNextPhotoAnimated(true);
        else if (swipe->recognizedDirection() == SwipeGestureRecognizer::Right)
            showPreviousPhotoAnimated(true);
    });
    swipe->attach(m_photo);
    layoutViews();
    // Comes last because showCurrent() writes to the labels and buttons created above.
    reloadData();
}

void PhotoBrowser::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    layoutViews();
}

void PhotoBrowser::layoutViews()
{
    // A resize can arrive before viewDidLoad() has created the views.
    if (!m_photo)
        return;
    const int w = width();
    const int h = height();
    // Leaves 64 pixels above and 44 below for the controls: a height of 480 gives a picture area
    // 372 high. The max() keeps a very small window from producing a negative height.
    m_photo->setGeometry(0, 64, w, std::max(0, h - 64 - 44));
    m_done->setGeometry(w - 70, 27, 60, 30);
    m_counter->setGeometry(70, 27, std::max(0, w - 140), 30);
    m_previous->setGeometry(10, h - 44, 44, 44);
    m_next->setGeometry(w - 54, h - 44, 44, 44);
}

void PhotoBrowser::reloadData()
{
    m_count = m_delegate ? std::max(0, m_delegate->numberOfPhotosInPhotoBrowser(this)) : 0;
    // Keeps the current position across a reload where it can: index 4 with 3 photos left becomes
    // 2, and an empty set gives 0.
    m_index = std::clamp(m_index, 0, std::max(0, m_count - 1));
    showCurrent();
}

void PhotoBrowser::setCurrentPhotoIndex(int index)
{
    m_index = std::clamp(index, 0, std::max(0, m_count - 1));
    showCurrent();
}

void PhotoBrowser::showNextPhotoAnimated(bool)
{
    // Stops at the last photo and does not wrap round to the first.
    if (m_index + 1 < m_count)
        setCurrentPhotoIndex(m_index + 1);
}

void PhotoBrowser::showPreviousPhotoAnimated(bool)
{
    if (m_index > 0)
        setCurrentPhotoIndex(m_index - 1);
}

void PhotoBrowser::showCurrent()
{
    if (!m_photo)
        return;
    // The counter starts at one, so index 0 of 5 reads "1 / 5"; with no photos it is blank.
    m_counter->setText(m_count > 0 ? QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_count) : QString());
    m_previous->setVisible(m_index > 0);
    m_next->setVisible(m_index + 1 < m_count);
    const std::optional<BrowserPhoto> photo
        = m_delegate && m_count > 0 ? m_delegate->photoAtIndex(this, m_index) : std::nullopt;
    // Clearing keeps the previous photo from staying on screen when there is none for this index.
    if (!photo) {
        m_photo->clear();
        return;
    }
    if (const QPixmap* picture = std::get_if<QPixmap>(&*photo)) {
        // A pixmap is shown directly; anything else is read as a QUrl below, and std::get throws
        // if the variant holds another type.
        m_photo->setPixmap(*picture);
    } else {
        // Cleared before loading, so the former photo does not stand under the new counter. The
        // loader is given the label to fill; without a loader it stays empty.
        m_photo->clear();
        if (m_loader)
            m_loader(m_photo, std::get<QUrl>(*photo));
    }
    m_photo->update();
}

} // namespace platform
