/*
 * Lays out a picture and a caption around the middle of a given frame; positions are computed once
 * in the constructor, so a later resize does not move them.
 */
#include "Controllers/Utils/Widgets/SmileView.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

SmileView::SmileView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_imgView(new QLabel(this))
    , m_stateLab(new QLabel(this))
{
    setGeometry(frame);
    const int centerX = frame.width() / 2;
    m_imgView->setGeometry(centerX - 28, 60, 56, 56);
    m_imgView->setScaledContents(true);

    // The width follows the screen, not the frame.
    const int labelWidth = platform::MainScreen::main().width() - 100;
    // bottom() is the last row inside the picture, hence the + 1: 60 + 56 = 116, and the text
    // starts 20 below, at 136.
    m_stateLab->setGeometry(centerX - labelWidth / 2, m_imgView->geometry().bottom() + 1 + 20, labelWidth, 21);
    styleLabel(m_stateLab, { .color = kStateTextColor, .alignment = Qt::AlignCenter });
}

SmileView* SmileView::smileWithSmileImg(
    const QString& smileImg, const QString& stateText, const QRect& frame, QWidget* parent)
{
    auto* view = new SmileView(frame, parent);
    view->m_imgView->setPixmap(platform::imageNamed(smileImg));
    view->m_imgView->setAccessibleName(stateText);
    view->m_stateLab->setText(stateText);
    return view;
}
