/*
 * Places a picture and a caption in the middle of the screen's width.
 */
#include "Controllers/News/TransitionView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/News/NewsStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

namespace transition_view_detail {
constexpr int kImageSide = 44;
} // namespace transition_view_detail

TransitionView::TransitionView(QWidget* parent)
    : QWidget(parent)
{
    namespace d = transition_view_detail;
    const QSize screen = platform::MainScreen::main().bounds();
    // On a 375 by 667 screen this gives x = 165 and y = 247.
    m_imageView = ::imageView(this, QStringLiteral("quor1"),
        QRect((screen.width() - d::kImageSide) / 2, (screen.height() - 128 - d::kImageSide) / 2, d::kImageSide,
            d::kImageSide));
    // bottom() is the last row inside the picture, hence the + 1 before the gap of 5.
    m_label = plainLabel(this, QString::fromUtf8(kText), NewsStyle::kTransitionText,
        QRect(0, m_imageView->geometry().bottom() + 1 + 5, screen.width(), 20));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
