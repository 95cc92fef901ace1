/*
 * Lays out a table row once in its constructor and refills it for whichever record the table hands
 * it. Each fill keeps a copy of its record and drops the one of the other kind, so a reused row
 * cannot report a stale person. The button's title doubles as the row's state: the fill methods
 * choose it through setButton, and addBtnClick reads it back to decide which delegate call to
 * make.
 */
#include "Controllers/Friends/MobileAddressBookCell.h"

#include "Controllers/Friends/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"

#include <QPainterPath>

namespace {

constexpr auto kContactPlaceholder = "docDefault";

QString contactPhoneText(const QString& mobile)
{
    return QStringLiteral("手机号：%1").arg(mobile);
}

} // namespace

MobileAddressBookCell::MobileAddressBookCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    // The frames are worked out once from the screen width. At W = 375 the labels run from x = 65
    // to 290 and the button from 315 to 365.
    const int W = platform::MainScreen::main().width();
    QWidget* content = contentView();
    m_headImgView = new QLabel(content);
    m_headImgView->setGeometry(10, 5, 50, 50);
    m_headImgView->setScaledContents(true);
    // Circular: the avatar is cut to a circle of its own size.
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 50, 50));
    // A mask uses the widget's own coordinates, which is why the circle starts at 0,0 and not at
    // the label's position 10,5.
    m_headImgView->setMask(QRegion(circle.toFillPolygon().toPolygon()));
    m_nameLab = plainLabel(content, QString(), FriendsStyle::kRowText, QRect(65, 8, W - 150, 20));
    m_phoneLab = plainLabel(content, QString(), FriendsStyle::kPhone, QRect(65, 33, W - 150, 20));
    // Kept as the normal place of the button, because a waiting request widens it and a later fill
    // has to restore it.
    m_buttonFrame = QRect(W - 60, 15, 50, 30);
    m_addBtn = textButton(content, QString::fromUtf8(kAddTitle), FriendsStyle::kRowAction, m_buttonFrame);
    connect(m_addBtn, &platform::Button::clicked, this, [this] { addBtnClick(); });
}

void MobileAddressBookCell::setButton(const QString& title, bool action, const QRect& frame)
{
    m_addBtn->setTitle(title);
    styleButton(m_addBtn, action ? FriendsStyle::kRowAction : FriendsStyle::kRowSettled);
    // kRowSettled names no background, and a reused row may have been green before, so the fill is
    // cleared explicitly.
    if (!action)
        m_addBtn->setBackgroundColor(Qt::transparent);
    m_addBtn->setGeometry(frame);
}

void MobileAddressBookCell::fillDataWithInfoOfBookModel(const MobileAddessBookModel& model)
{
    m_bookModel = model;
    m_model.reset();
    RemoteImage::setImage(m_headImgView, model.avatar, QString::fromLatin1(kContactPlaceholder));
    m_nameLab->setText(model.realname);
    m_phoneLab->setText(contactPhoneText(model.mobile));
    setButton(QString::fromUtf8(kAddTitle), true, m_buttonFrame);
}

void MobileAddressBookCell::fillDataWithInfo(const FriendRequestListModel& model)
{
    m_model = model;
    m_bookModel.reset();
    // Read before the texts are set, since the shown avatar, name and number depend on which side
    // of the request the user is.
    m_userId = FriendRequestListModel::currentOwnId();
    RemoteImage::setImage(m_headImgView, model.shownAvatar(m_userId), QString::fromLatin1(kContactPlaceholder));
    m_nameLab->setText(model.shownRealname(m_userId));
    m_phoneLab->setText(contactPhoneText(model.shownMobile(m_userId)));
    const int W = platform::MainScreen::main().width();
    // The longer title needs 70 instead of 50. At W = 375 the button then spans 295 to 365: same
    // right edge, and still clear of the labels, which end at 290.
    if (model.status == FriendRequestStatus::Waiting && model.isOwnRequest(m_userId))
        setButton(
            QString::fromUtf8(kWaitingTitle), false, QRect(W - 80, m_buttonFrame.y(), 70, m_buttonFrame.height()));
    else if (model.status == FriendRequestStatus::Waiting)
        setButton(QString::fromUtf8(kAcceptTitle), true, m_buttonFrame);
    else
        setButton(QString::fromUtf8(kAddedTitle), false, m_buttonFrame);
}

void MobileAddressBookCell::addBtnClick()
{
    const QString title = m_addBtn->title();
    if (title == QString::fromUtf8(kWaitingTitle) || !m_delegate)
        return;
    // Works because the titles are set from these same constants; a title changed elsewhere would
    // send the tap down the wrong branch. The record is tested too, as a row that was never filled
    // has none.
    if (title == QString::fromUtf8(kAddTitle)) {
        if (m_bookModel)
            m_delegate->senderModelOfAddessBook(*m_bookModel);
        return;
    }
    if (m_model)
        m_delegate->senderModel(*m_model);
}
