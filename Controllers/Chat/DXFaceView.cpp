/*
 * Shows the emoji the user can pick from and turns taps into calls on the input bar. FacialView
 * builds a button per emoji and tells them apart by a number in the "tag" property, which
 * selected() maps back to the emoji or to delete. DXFaceView sits between as the grid's delegate
 * and merges picks and deletes into one call with a flag. With no delegate set, taps are dropped.
 */
#include "Controllers/Chat/DXFaceView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Media/Emoji.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"

namespace {

QFont emojiFont()
{
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(29);
    return font;
}

} // namespace

FacialView::FacialView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_faces(Emoji::allEmoji())
{
    setGeometry(frame);
}

// Call it once per grid: it only adds buttons, so a second call would lay another set over the
// first.
void FacialView::loadFacialView(int page, const QSize& size)
{
    Q_UNUSED(page);
    Q_UNUSED(size);
    // Cell sizes stay fractional and only the finished rectangle is rounded, so errors don't add
    // up: at width 310 a cell is 38.75 wide and column 7 starts at 271.25, not at 7 * 38 = 266.
    const qreal c = width() / 8.0;
    const qreal r = height() / 5.0;
    const auto cell = [](qreal x, qreal y, qreal w, qreal h) { return QRectF(x, y, w, h).toRect(); };

    auto* deleteButton = new platform::Button(this);
    deleteButton->setProperty("tag", kDeleteTag);
    deleteButton->setImage(platform::imageNamed(QStringLiteral("faceDelete")));
    deleteButton->setAccessibleName(QStringLiteral("删除"));
    deleteButton->setGeometry(cell(7 * c, 4 * r, c, r));
    connect(deleteButton, &QAbstractButton::clicked, this, [this, deleteButton] { selected(deleteButton); });

    auto* sendButton = new platform::Button(this);
    sendButton->setTitle(LocalizedStrings::text(QStringLiteral("send")));
    sendButton->setTitleColor(Palette::kWhite);
    sendButton->setBackgroundColor(Palette::kDeepTeal);
    // Covers the cell left of delete, starting 10 further left and inset by 5 at top and bottom.
    sendButton->setGeometry(cell(6 * c - 10, 4 * r + 5, c + 10, r - 10));
    connect(sendButton, &QAbstractButton::clicked, this, [this, sendButton] { sendAction(sendButton); });

    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The index runs along the rows from 0 to 39, so row 2, column 3 is 19. Cells past the
            // end of the list get no emoji.
            const int i = row * 8 + column;
            if (i >= m_faces.size())
                continue;
            auto* button = new platform::Button(this);
            button->setProperty("tag", i);
            button->setTitleFont(emojiFont());
            button->setTitle(m_faces.at(i));
            button->setGeometry(cell(column * c, row * r, c, r));
            connect(button, &QAbstractButton::clicked, this, [this, button] { selected(button); });
        }
    }
}

void FacialView::selected(QAbstractButton* button)
{
    const int tag = button->property("tag").toInt();
    if (tag == kDeleteTag) {
        if (delegate)
            delegate->deleteSelected(QString());
        return;
    }
    if (delegate && tag >= 0 && tag < m_faces.size())
        delegate->selectedFacialView(m_faces.at(tag));
}

void FacialView::sendAction(QAbstractButton*)
{
    if (delegate)
        delegate->sendFace();
}

DXFaceView::DXFaceView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    m_facialView = new FacialView(QRect(5, 5, frame.width() - 10, frame.height() - 10), this);
    m_facialView->loadFacialView(1, QSize(30, 30));
    m_facialView->delegate = this;
}

bool DXFaceView::stringIsFace(const QString& string)
{
    // True only when the whole string is one entry of the list, not when it merely contains one.
    return Emoji::allEmoji().contains(string);
}

void DXFaceView::selectedFacialView(const QString& str)
{
    if (delegate)
        delegate->selectedFacialView(str, false);
}

void DXFaceView::deleteSelected(const QString& str)
{
    if (delegate)
        delegate->selectedFacialView(str, true);
}

void DXFaceView::sendFace()
{
    if (delegate)
        delegate->sendFace();
}
