#include "Controllers/Chat/AssetsCollectionVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"

#include <QLabel>
#include <cmath>

namespace {

const QString kCellID = QStringLiteral("cellID");

void assetsHairline(QWidget* parent, const QRect& frame)
{
    auto* line = new QWidget(parent);
    line->setGeometry(frame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Palette::kHairline);
    line->setPalette(palette);
}

qreal cellSide()
{
    return (platform::MainScreen::main().width() - 50) / 4.0;
}

} // namespace

AssetsCell::AssetsCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
    , m_photoImg(new QLabel(contentView()))
{
    m_photoImg->setAlignment(Qt::AlignCenter);
}

void AssetsCell::fillWithImages(const QImage& image)
{
    m_image = image;
    resizeEvent(nullptr);
}

void AssetsCell::resizeEvent(QResizeEvent* event)
{
    if (event)
        platform::CollectionViewCell::resizeEvent(event);
    contentView()->setGeometry(rect());
    m_photoImg->setGeometry(rect());
    for (auto* mark : contentView()->findChildren<platform::PhotoPickerMarkView*>())
        mark->setGeometry(rect());
    if (m_image.isNull() || size().isEmpty()) {
        m_photoImg->clear();
        return;
    }
    // Aspect fill: scaled to cover the cell, the middle kept.
    const QImage scaled = m_image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect middle((scaled.width() - width()) / 2, (scaled.height() - height()) / 2, width(), height());
    m_photoImg->setPixmap(QPixmap::fromImage(scaled.copy(middle)));
}

AssetsCollectionVC::AssetsCollectionVC(QWidget* parent)
    : platform::ViewController(parent)
{
    m_selectAsstes.reserve(8);
}

void AssetsCollectionVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    fillBackground(view(), Palette::kBackground);
    createAtView();
    m_selectAsstes.clear();
    for (int i = 0; i < m_images.size(); ++i)
        m_selectAsstes.append(i);
    m_collectionView->registerClass(kCellID, [] { return new AssetsCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->reloadData();
}

void AssetsCollectionVC::createAtView()
{
    const int s = platform::MainScreen::main().width();
    m_atView = new QWidget(view());
    m_atView->setGeometry(0, 0, s, 55);
    fillBackground(m_atView, Palette::kBackground);
    assetsHairline(m_atView, QRect(0, 0, s, 1));
    assetsHairline(m_atView, QRect(0, 54, s, 1));

    auto* avatar = new QLabel(m_atView);
    avatar->setGeometry(40, 10, 35, 35);
    avatar->setScaledContents(true);
    RemoteImage::setImage(avatar, m_atImgurl, QStringLiteral("user_24"));
    avatar->setMask(QRegion(avatar->rect(), QRegion::Ellipse));

    auto* at = new QLabel(QStringLiteral("@"), m_atView);
    at->setGeometry(10, 10, 30, 30);
    at->move(10, avatar->geometry().center().y() - 15);
    at->setStyleSheet(ChatStyle::assetsAtSheet());

    auto* cancel = new platform::Button(m_atView);
    cancel->setGeometry(s - 43, 10, 35, 35);
    cancel->setTitle(QStringLiteral("取消"));
    cancel->setTitleColor(Palette::kGreen);
    QFont font = cancel->font();
    font.setPixelSize(14);
    cancel->setTitleFont(font);
    connect(cancel, &QAbstractButton::clicked, this, [this] { cancelAction(); });

    const int rows = int((m_images.size() + 3) / 4);
    if (rows > 0)
        assetsHairline(view(), QRect(0, 0, s, 1));
    m_atView->setVisible(m_isReply);

    const qreal side = cellSide();
    const qreal top = m_isReply ? 55 + 5 : 5;
    m_collectionView = new platform::CollectionView(view());
    m_collectionView->setItemSize(QSizeF(side, side));
    m_collectionView->setSectionInset(QMarginsF(5, 5, 5, 5));
    m_collectionView->setGeometry(QRectF(0, top, s, rows * (side + 10)).toRect());
    m_collectionView->setStyleSheet(ChatStyle::clearBackgroundSheet());
}

void AssetsCollectionVC::cancelAction()
{
    if (m_disMissBlcok)
        m_disMissBlcok();
}

int AssetsCollectionVC::numberOfItemsInSection(platform::CollectionView*, int)
{
    return int(m_images.size());
}

platform::CollectionViewCell* AssetsCollectionVC::cellForItemAtIndexPath(
    platform::CollectionView* collectionView, int item)
{
    auto* cell = static_cast<AssetsCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(kCellID, item));
    auto* mark = cell->contentView()->findChild<platform::PhotoPickerMarkView*>();
    if (!mark)
        mark = new platform::PhotoPickerMarkView(cell->contentView());
    mark->setGeometry(cell->rect());
    mark->setMarked(m_selectAsstes.contains(item));
    mark->raise();
    cell->fillWithImages(m_images.at(item).fullSizeImage);
    return cell;
}

void AssetsCollectionVC::didSelectItemAtIndexPath(platform::CollectionView* collectionView, int item)
{
    platform::CollectionViewCell* cell = collectionView->cellForItemAtIndexPath(item);
    auto* mark = cell ? cell->contentView()->findChild<platform::PhotoPickerMarkView*>() : nullptr;
    if (!mark)
        return;
    if (mark->isMarked())
        m_selectAsstes.removeAll(item);
    else
        m_selectAsstes.append(item);
    mark->setMarked(!mark->isMarked());
}
