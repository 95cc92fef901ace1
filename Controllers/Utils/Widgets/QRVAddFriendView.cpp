/*
 * Builds a drop-down menu of two buttons in a bubble over a full-size cover, and forwards the
 * clicks to callbacks the owner sets. A tap on the cover takes the whole view off its parent. The
 * item clicks only run their callbacks and leave the menu open, so a handler that wants it gone
 * calls removeQRVAddFriendView() itself.
 */
#include "Controllers/Utils/Widgets/QRVAddFriendView.h"
#include "Controllers/Utils/Style.h"

#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/UIImage+LK.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QPainter>

namespace {

QPixmap picture(const QString& name)
{
    return QPixmap::fromImage(UIImageLK::imageContentFileWithName(name));
}

QPixmap stretchedImage(const QString& name, const QSize& size)
{
    QPixmap out(size);
    // A new pixmap's content is undefined, so it is cleared first to keep the bubble's see-through
    // parts clear.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    UIImageLK::middleStretchableImageWithKey(name).draw(painter, QRect(QPoint(0, 0), size));
    return out;
}

} // namespace

QRVAddFriendView::QRVAddFriendView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    const int W = platform::MainScreen::main().width();
    // Created before the bubble, because later siblings stack above earlier ones; the other way
    // round the cover would take the bubble's taps.
    m_coverView = new QWidget(this);
    m_coverView->setObjectName(QStringLiteral("addFriendCover"));
    m_coverView->setGeometry(rect());
    fillBackground(m_coverView, UtilsStyle::addFriendView::kCover);
    platform::onTap(m_coverView, this, [this] { removeQRVAddFriendView(); });

    m_backgroundImageView = new QLabel(this);
    // On a screen 320 wide the bubble runs from x 162 to 312, leaving 8 at the right.
    m_backgroundImageView->setGeometry(W - kMenuRightInset, 0, kMenuWidth, kMenuHeight);
    m_backgroundImageView->setPixmap(stretchedImage(QStringLiteral("chat_-dropdown"), m_backgroundImageView->size()));
    // The bubble takes its touches, so a tap between the items does not close the menu.
    m_backgroundImageView->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    m_add = textButton(m_backgroundImageView, QStringLiteral(" 添加好友"), UtilsStyle::addFriendView::kMenuItem,
        QRect(0, 10, 120, 40));
    m_add->setImage(picture(QStringLiteral("chat_add_friends")));
    connect(m_add, &platform::Button::clicked, this, [this] { btnClickAdd(); });
    auto* line = new QWidget(m_backgroundImageView);
    // The half-point height rounds outwards to one whole pixel, at y 50.
    line->setGeometry(QRectF(10, 50, 130, 0.5).toAlignedRect());
    fillBackground(line, UtilsStyle::addFriendView::kHairline);
    m_qrCode = textButton(m_backgroundImageView, QStringLiteral(" 扫一扫   "), UtilsStyle::addFriendView::kMenuItem,
        QRect(-2, 50, 120, 40));
    m_qrCode->setImage(picture(QStringLiteral("chat_add_qrcode")));
    connect(m_qrCode, &platform::Button::clicked, this, [this] { btnClickQCode(); });
}

void QRVAddFriendView::removeQRVAddFriendView()
{
    hide();
    // Detaches without deleting, so the view can be added to a window again. While it has no
    // parent, no parent will delete it; that is up to its holder.
    setParent(nullptr);
}

void QRVAddFriendView::btnClickAdd()
{
    if (addBtnClickBlock)
        addBtnClickBlock();
}

void QRVAddFriendView::btnClickQCode()
{
    if (addQCodeBtnClickBlock)
        addQCodeBtnClickBlock();
}
