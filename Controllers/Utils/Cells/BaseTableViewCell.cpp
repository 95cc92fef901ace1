/*
 * Lays out a list row with a fixed picture, text beside it and a bottom hairline, and passes a
 * long press on to a delegate. The press is forwarded only if the delegate is still there and the
 * owner has set indexPath, so a reused cell needs its indexPath updated for each row.
 */
#include "Controllers/Utils/Cells/BaseTableViewCell.h"

#include "Platform/ui/LongPressGestureRecognizer.h"

#include <QPalette>

BaseTableViewCell::BaseTableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
    , m_bottomLineView(new QWidget(contentView()))
    , m_longPress(new platform::LongPressGestureRecognizer(this))
{
    m_bottomLineView->setObjectName(QStringLiteral("bottomLineView"));
    m_bottomLineView->setAutoFillBackground(true);
    QPalette palette = m_bottomLineView->palette();
    palette.setColor(QPalette::Window, kBottomLineColor);
    m_bottomLineView->setPalette(palette);
    textLabel()->setAutoFillBackground(false);
    imageView()->setScaledContents(true);
    connect(m_longPress, &platform::GestureRecognizer::triggered, this, &BaseTableViewCell::headerLongPress);
    m_longPress->attach(this);
    // Called from the constructor, this runs this class's version even when a subclass overrides
    // it.
    layoutSubviews();
}

void BaseTableViewCell::setDelegate(BaseTableCellDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    // Once the QPointer is null it cannot tell a destroyed QObject from a delegate that never was
    // one; this flag can.
    m_delegateIsObject = m_delegateObject != nullptr;
}

BaseTableCellDelegate* BaseTableViewCell::delegate() const
{
    // A delegate that is not a QObject is returned unchecked, so it must outlive the cell or be
    // replaced first.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void BaseTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    QLabel* image = imageView();
    image->setGeometry(10, 8, 34, 34);
    QLabel* text = textLabel();
    // QRect::right() is 43 here, one less than the picture's true edge, so the text starts at 43 +
    // 1 + 10 = 54.
    text->move(image->geometry().right() + 1 + 10, text->y());
    const QWidget* content = contentView();
    m_bottomLineView->setGeometry(0, content->height() - 1, content->width(), 1);
    m_bottomLineView->raise();
}

void BaseTableViewCell::headerLongPress(platform::GestureRecognizer* recognizer)
{
    // Later states of the same press are ignored, so the delegate hears of it once.
    if (recognizer->state() != platform::GestureRecognizer::State::Began)
        return;
    BaseTableCellDelegate* target = delegate();
    if (target && indexPath)
        target->cellImageViewLongPressAtIndexPath(*indexPath);
}
