/*
 * Adds a changeable picture and a delete row to the detail page it derives from. A new picture is
 * shown, uploaded to obtain its address, and then saved to the service by a second request;
 * m_record takes the address only when that save succeeds. Deleting asks the user first, then
 * posts the request, and on success announces the deletion and closes the page. Answers with other
 * tags go on to the base class.
 */
#include "Controllers/Services/CustomServiceVC.h"

#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Utils/Dialogs/CertificationPhotoChooser.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Network/Endpoints.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Network/ServiceDeleteRequest.h"
#include "Network/ServiceEditRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <QPainterPath>
#include <QRegion>

CustomServiceVC::CustomServiceVC(QWidget* parent)
    : OrderDiagnoseViewController(parent)
{
}

QString CustomServiceVC::pageTitle() const
{
    return QString::fromUtf8(kTitle);
}

void CustomServiceVC::viewDidLoad()
{
    // The base call must come first: m_table, which receives the header below, is not created in
    // this class.
    OrderDiagnoseViewController::viewDidLoad();
    const int width = platform::MainScreen::main().width();
    auto* header = new QWidget;
    header->resize(width, kHeaderHeight);
    // Centres the square: at a width of 400 it starts at x = 150. Picture and button share this
    // frame, so the button lies over the whole picture and takes its clicks.
    const QRect frame((width - kAvatarSide) / 2, 20, kAvatarSide, kAvatarSide);
    m_avatar = new QLabel(header);
    m_avatar->setGeometry(frame);
    m_avatar->setScaledContents(true);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, kAvatarSide, kAvatarSide), 3, 3);
    // Cuts the label to rounded corners. A mask uses the label's own coordinates, so the path
    // starts at 0, 0 and not at the frame's position; it must be rebuilt if the label's size
    // changes.
    m_avatar->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    RemoteImage::setImage(m_avatar, shown().service_avatar, QString::fromLatin1(kPlaceholder));
    m_avatarButton = new platform::Button(header);
    m_avatarButton->setGeometry(frame);
    m_avatarButton->setAccessibleName(QStringLiteral("服务图片"));
    connect(m_avatarButton, &QAbstractButton::clicked, this, &CustomServiceVC::imageChange);
    m_table->setTableHeaderView(header);
    m_chooser = new CertificationPhotoChooser(this);
}

QList<QList<OrderDiagnoseViewController::Row>> CustomServiceVC::sections() const
{
    return { { Row::Name, Row::PriceAndUnit, Row::Time, Row::Address, Row::Description, Row::Divide },
        { Row::Preview, Row::Share }, { Row::Audit }, { Row::Online, Row::Delete } };
}

int CustomServiceVC::footerHeight(int section) const
{
    // Section 3 is the online and delete group, the last one in sections(). Reordering the groups
    // there means changing this index too.
    return section == 3 ? 30 : OrderDiagnoseViewController::footerHeight(section);
}

void CustomServiceVC::selectOwnRow(Row row)
{
    if (row == Row::Delete)
        deleteBtnClick();
}

void CustomServiceVC::imageChange()
{
    if (!m_record || !m_chooser)
        return;
    // The choice may come back after the page is gone; the guarded pointer turns that into a
    // no-op.
    QPointer<CustomServiceVC> self(this);
    m_chooser->choose([self](const QImage& image) {
        if (self)
            self->pickedImage(image);
    });
}

void CustomServiceVC::pickedImage(const QImage& image)
{
    // A null image replaces the stored one too, but the picture on screen stays. postImg then
    // stops at its null check and asks for a picture.
    m_image = image;
    if (m_avatar && !image.isNull())
        m_avatar->setPixmap(QPixmap::fromImage(image));
    postImg();
}

void CustomServiceVC::postImg()
{
    if (!m_record)
        return;
    if (m_image.isNull()) {
        showMbHudWithInfo(QStringLiteral("请选择图片"));
        return;
    }
    // The upload holds the page until it ends.
    const platform::Retained<CustomServiceVC> self(this);
    QRVUpLoadImageTool::shared().postImageWithImage(
        m_image, this,
        [self](const QString& imageHref) {
            if (self)
                self->uploaded(imageHref);
        },
        [self](const std::optional<platform::NetError>&, const std::optional<QString>&) {
            if (self)
                self->showMbHudWithInfo(ServicePage::kSlowText);
        });
}

void CustomServiceVC::uploaded(const QString& imageHref)
{
    if (!m_record)
        return;
    // The new address goes into a copy, so m_record keeps the old picture if the save fails.
    DocSevListModel saved = *m_record;
    saved.service_avatar = imageHref;
    const std::optional<ServiceEditRequest::Save> save
        = ServiceEditRequest::build(ServiceEditRequest::Sender::CustomPicture, saved, AccountTool::token());
    // No request could be built, so nothing is sent and no address is left pending.
    if (!save)
        return;
    // Kept until the answer, which does not bring the address along: onRequestFinished copies it
    // from here into the record.
    m_pendingAvatar = imageHref;
    post(kChangeTag, save->path, save->answerClass, save->params);
}

void CustomServiceVC::deleteBtnClick()
{
    if (!m_record)
        return;
    // Read before the question is shown, so the request uses the id the user was asked about,
    // whatever happens to m_record meanwhile.
    const qint64 id = m_record->id;
    const platform::Retained<CustomServiceVC> self(this);
    platform::AlertView::show(QString(), QString::fromUtf8(ServicePage::kDeleteQuestion), QStringLiteral("取消"),
        { QStringLiteral("确认") }, [self, id](int index) {
            // Index 1 is the confirm button; with other indexes nothing is deleted.
            if (!self || index != 1)
                return;
            self->post(ServicePage::kDeleteTag, endpoint::doctor::service::delete_, nullptr,
                ServiceDeleteRequest::params(AccountTool::token(), id));
        });
}

void CustomServiceVC::onlineChanged()
{
    // The block is optional, and calling an empty one would fail.
    if (m_onOffBlock)
        m_onOffBlock();
}

QString CustomServiceVC::onlineFailedText() const
{
    return QString::fromUtf8(ServicePage::kSlowText);
}

void CustomServiceVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kChangeTag)) {
        if (status == 200 && m_record) {
            m_record->service_avatar = m_pendingAvatar;
            showMbHudWithInfo(kUploadedText);
        } else {
            showMbHudWithInfo(ServicePage::kSlowText);
        }
        // Cleared after success and failure alike, so no later answer can apply an old address.
        m_pendingAvatar.clear();
        return;
    }
    if (tag == QLatin1String(ServicePage::kDeleteTag)) {
        if (status != 200) {
            showMbHudWithInfo(ServicePage::kSlowText);
            return;
        }
        platform::Services::statusHud().showSuccess(QString::fromUtf8(ServicePage::kDoneText));
        platform::Services::notifications().post(kDeleteDocServiceNotification);
        closeLater();
        return;
    }
    OrderDiagnoseViewController::onRequestFinished(tag, response, status, msg, result, dataList);
}
