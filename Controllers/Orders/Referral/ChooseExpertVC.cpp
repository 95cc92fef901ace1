/*
 * Supplies the expert step's data and looks on top of PinyinListVC, which sends the requests and
 * calls back here for the record type, the parameters and the regrouping of a successful answer.
 * regroup() fills m_dataList, and the table callbacks read the sections, the rows and the tapped
 * expert from it. A tapped row and the entry in the first section's header both build a
 * ReferralOrderVC from m_fans and m_docSevListModel, so these two have to be set before the user
 * can choose.
 */
#include "Controllers/Orders/Referral/ChooseExpertVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Referral/PinyinGroups.h"
#include "Controllers/Orders/Referral/ReferralOrderVC.h"
#include "Controllers/Orders/Referral/ReferralParts.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The picture cut to a circle of the side, at the screen's pixel density.
QPixmap roundPicture(const QPixmap& picture, int side)
{
    // At a ratio of 2 a side of 65 makes a pixmap of 130 by 130 pixels, while the painter below
    // still counts in 65 by 65 units. A null picture gets a ratio of 1 and leaves the result
    // transparent.
    const qreal ratio = picture.isNull() ? 1 : picture.devicePixelRatio();
    QPixmap round(QSize(side, side) * ratio);
    round.setDevicePixelRatio(ratio);
    // A new QPixmap starts with undefined pixels, which would show in the corners outside the
    // circle.
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    p.setClipPath(circle);
    p.drawPixmap(QRect(0, 0, side, side), picture);
    return round;
}

} // namespace

ChooseExpertVC::ChooseExpertVC(QWidget* parent)
    : PinyinListVC(Texts { "选择专家", "请输入医生专家姓名查找", kGetExpertList, endpoint::referral::doctor }, parent)
{
}

UserInfoModel ChooseExpertVC::userInfoOf(const ListModel& fans)
{
    UserInfoModel user;
    user.avatar = fans.avatar;
    user.realname = fans.realname;
    user.mobile = fans.mobile;
    user.verified = fans.verified;
    // The field is a text, so the numeric id goes in as decimal digits. Fields not named here keep
    // the model's defaults.
    user.idnumber = QString::number(fans.id);
    return user;
}

const RecordClass* ChooseExpertVC::recordClass() const
{
    return RecordClass::of<DoctorInfoModel>();
}

RequestParams ChooseExpertVC::paramsFor(const std::optional<QString>& name) const
{
    // The token is read for each request, so a search after a token change carries the new one.
    return valueKeys(platform::Services::defaults().stringForKey(SessionKeys::userToken), "access_token",
        name.value_or(QString()), "name");
}

QStringList ChooseExpertVC::regroup(const BaseInfoPtr&, const std::optional<RecordList>& dataList)
{
    // A successful answer without records counts as an empty list. PinyinGroups::of() still
    // appends its nameless group, so one empty section remains, and with it the header that holds
    // the delegation entry.
    const auto groups = PinyinGroups<std::shared_ptr<DoctorInfoModel>>::of(
        records_cast<DoctorInfoModel>(dataList.value_or(RecordList())),
        [](const std::shared_ptr<DoctorInfoModel>& d) { return d->realname; });
    // There is one group more than there are letters: experts under A and W give two letters and
    // three groups, the last for records without a name. Letter i belongs to section i, so the two
    // must not be reordered separately.
    m_dataList = groups.groups;
    return groups.letters;
}

int ChooseExpertVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_dataList.size());
}

int ChooseExpertVC::numberOfRowsInSection(platform::TableView*, int section)
{
    return section >= 0 && section < m_dataList.size() ? int(m_dataList[section].size()) : 0;
}

platform::TableViewCell* ChooseExpertVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<ChooseExpertCell>();
    if (!cell)
        cell = new ChooseExpertCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // The path indexes m_dataList unchecked, so it has to come from the table's current data; the
    // base reloads the table right after regrouping to keep the two in step.
    cell->fillDataWithInfo(*m_dataList[indexPath.section][indexPath.row]);
    return cell;
}

int ChooseExpertVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return ChooseExpertCell::kRowHeight;
}

int ChooseExpertVC::heightForHeaderInSection(platform::TableView*, int section)
{
    // The 20 stands for the two gaps of 10 that place the entry in viewForHeaderInSection(), so
    // both change together. A notice 40 high gives 40 + 20 + 85 = 145, with the entry from 60 to
    // 145.
    return section == 0 ? ReferralParts::noticeLabelHeight(QString::fromUtf8(kNotice)) + 20 + kDelegationHeight : 0;
}

QWidget* ChooseExpertVC::viewForHeaderInSection(platform::TableView*, int section)
{
    if (section != 0)
        return nullptr;
    const int w = ReferralParts::screenWidth();
    const QString notice = QString::fromUtf8(kNotice);
    auto* view = new QWidget;
    view->resize(w, heightForHeaderInSection(nullptr, 0));
    ReferralParts::noticeLabel(view, notice);
    // The white entry under the notice that leaves the choice to the platform.
    auto* entry = new QWidget(view);
    entry->setAccessibleName(QString::fromUtf8(kDelegationTitle));
    fillBackground(entry, Palette::kWhite);
    platform::onTap(entry, this, [this] { delegateChoice(); });
    entry->setGeometry(0, 10 + ReferralParts::noticeLabelHeight(notice) + 10, w, kDelegationHeight);
    auto* line = new QWidget(entry);
    line->setGeometry(0, 0, w, 1);
    fillBackground(line, ReferralParts::kLine);
    QLabel* emblem = imageView(entry, QStringLiteral("qrv1024.png"), QRect(10, 10, 65, 65));
    // The round cut replaces the pixmap of the label just made; its side has to match the 65 by 65
    // rectangle.
    emblem->setPixmap(roundPicture(platform::imageNamed(QStringLiteral("qrv1024.png")), 65));
    // The texts start at 80 and are w - 95 wide, so they end 15 before the right edge: on a width
    // of 375 they run from 80 to 360.
    const int textLeft = 10 + 65 + 5;
    plainLabel(entry, QString::fromUtf8(kDelegationTitle),
        LabelStyle { .fontSize = 17, .color = ReferralParts::kGreen }, QRect(textLeft, 20, w - 65 - 30, 20));
    plainLabel(
        entry, QString::fromUtf8(kDelegationLine), OrdersStyle::kDelegationLine, QRect(textLeft, 45, w - 65 - 30, 20));
    // The tap handler sits on the entry, so its labels let the mouse through. This has to follow
    // the last label, as findChildren() finds only those already made.
    for (QLabel* label : entry->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

void ChooseExpertVC::delegateChoice()
{
    // No doctor is set on this order: the hosting mark goes in where didSelectRowAtIndexPath()
    // passes the expert.
    auto* order = new ReferralOrderVC;
    order->setHostingQRD(QString::fromLatin1(kHostingQRD));
    order->setUserInfoMod(userInfoOf(m_fans));
    order->setRtype(0);
    order->setDocSevListModel(m_docSevListModel);
    // The order was made without a parent, so when there is no navigation controller to push it
    // on, it has to be deleted here.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(order, true);
    else
        order->deleteLater();
}

void ChooseExpertVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    auto* order = new ReferralOrderVC;
    order->setDoctorMod(*m_dataList[indexPath.section][indexPath.row]);
    order->setUserInfoMod(userInfoOf(m_fans));
    order->setRtype(0);
    order->setDocSevListModel(m_docSevListModel);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(order, true);
    else
        order->deleteLater();
}
