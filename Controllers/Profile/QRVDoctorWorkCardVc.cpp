/*
 * Collects the pictures of a two-page certificate, one picture area per page. A tap opens the
 * chooser, the chosen picture is uploaded, and the address that comes back is posted to register
 * it under its page. The picture appears on the page only when that last request succeeds. The
 * page number travels with each step, in the upload's argument, the request tag and the key of
 * m_registering, so work on one page does not land on the other.
 */
#include "Controllers/Profile/QRVDoctorWorkCardVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/CertificationPictureArea.h"
#include "Controllers/Profile/CertificationRequests.h"
#include "Controllers/Profile/QRVImageUpLoadVc.h"
#include "Controllers/Profile/TheSampleVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/CertificationPhotoChooser.h"
#include "Network/Endpoints.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

using platform::Services;

namespace {

// Each page registers under a tag of its own: a page's answer must show that page's picture even when
// the other page was tapped while it ran.
QString verfityTag(quint64 page)
{
    return QString::fromLatin1(CertificationRequests::kTagVerfity) + QLatin1Char(':') + QString::number(page);
}

// The example of page 2 is 10, not its document type.
constexpr qint64 kPageTwoExample = 10;

} // namespace

QRVDoctorWorkCardVc::QRVDoctorWorkCardVc(QWidget* parent)
    : BaseViewController(parent)
    , m_chooser(new CertificationPhotoChooser(this))
{
}

CertificationPictureArea* QRVDoctorWorkCardVc::pageArea(quint64 page) const
{
    // Anything other than kPageOne is taken as page two.
    return page == kPageOne ? m_pageOne : m_pageTwo;
}

void QRVDoctorWorkCardVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("医生执业证认证"));
    backBtn();
    fillBackground(this, Palette::kWhite);

    const int W = platform::MainScreen::main().width();
    auto* bg = new QScrollArea(this);
    bg->setGeometry(rect());
    bg->setFrameShape(QFrame::NoFrame);
    // The phone shows no bars beside its content.
    bg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    // The height fits both pages exactly. With W = 375 each holder is 435 high: page one runs from
    // 10 to 445, page two from 445 to 880, and 2 * 435 + 10 is 880. Change the holder height, the
    // offsets and this sum together. The size is set by hand because the scroll area does not
    // resize its widget by default.
    content->resize(width(), 2 * (W + 60) + 10);
    fillBackground(content, Palette::kWhite);
    bg->setWidget(content);
    m_bgView = bg;

    const auto makePage = [&](quint64 page, const QString& title, int y, qint64 example) {
        auto* holder = new QWidget(content);
        holder->setGeometry(10, y, W - 20, W + 60);
        auto* area = new CertificationPictureArea(title, W - 20, holder);
        // The page is captured by value, as the handler runs long after makePage has returned.
        connect(area, &CertificationPictureArea::imageTapped, this, [this, page] { imageTapped(page); });
        connect(area, &CertificationPictureArea::exampleTapped, this, [this, example] {
            auto* sample = new TheSampleVC;
            sample->setFlag(example);
            navigationController()->pushViewController(sample, true);
        });
        return area;
    };
    m_pageOne = makePage(kPageOne, QStringLiteral("请添加医生执业证第1页"), 10, qint64(kPageOne));
    m_pageTwo = makePage(kPageTwo, QStringLiteral("请添加医生执业证第2页"), W + 70, kPageTwoExample);
    // Pages that already have an address show that picture in place of the add mark; a page with
    // an empty address keeps its mark. Both areas have to exist before this loop.
    for (const auto& [area, address] :
        { std::pair { m_pageOne.data(), m_imageUrlOne }, std::pair { m_pageTwo.data(), m_imageUrlTwo } }) {
        if (address.isEmpty())
            continue;
        area->setAddMarkHidden(true);
        area->loadPicture(address);
    }
}

void QRVDoctorWorkCardVc::imageTapped(quint64 page)
{
    // Once approved, the pictures can no longer be changed here and a tap only shows a message.
    // Without a record the check is passed over and choosing goes on.
    if (m_docInfoModel && m_docInfoModel->publish == CertificationRequests::kPublishApproved) {
        customLabHud(QRVImageUpLoadVc::kApprovedText);
        return;
    }
    const platform::Retained<QRVDoctorWorkCardVc> self(this);
    // The first callback reads m_upLoadtype and the second sets it, so the chooser has to run the
    // second before it delivers a picture.
    m_chooser->choose(
        [self](const QImage& picture) {
            // The page is the one tapped for this picture; it stays with its upload.
            if (self)
                self->upload(picture, self->m_upLoadtype);
        },
        [this, page] { m_upLoadtype = page; });
}

void QRVDoctorWorkCardVc::upload(const QImage& picture, quint64 page)
{
    const platform::Retained<QRVDoctorWorkCardVc> self(this);
    // Two requests in a row: the first stores the picture and yields its address, the second
    // registers that address for the page.
    QRVUpLoadImageTool::shared().postImageWithImage(
        picture, this,
        [self, picture, page](const QString& address) {
            if (!self)
                return;
            // The page number is sent as the document type and also forms the tag by which the
            // answer finds its page.
            self->postWithDicAndNoHud(verfityTag(page), endpoint::user::applyVerfity, nullptr,
                CertificationRequests::applyParams(self->m_docInfoModel, address, qint64(page)));
            self->m_selectedImage = picture;
            // Keeps the picture until the answer arrives, since onRequestFinished takes it from
            // here. One entry per page lets both pages be under way at once.
            self->m_registering.insert(page, picture);
        },
        [](const auto&, const auto&) {});
}

void QRVDoctorWorkCardVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    for (const quint64 page : { kPageOne, kPageTwo }) {
        if (tag != verfityTag(page))
            continue;
        // On failure the page keeps what it showed before, as the new picture has not been put on
        // it yet.
        if (status != 200) {
            Services::statusHud().showInfo(QString::fromUtf8(QRVImageUpLoadVc::kUploadFailedText));
            return;
        }
        pageArea(page)->showPicture(m_registering.value(page));
        Services::statusHud().showInfo(QString::fromUtf8(QRVImageUpLoadVc::kUploadedText));
        return;
    }
}

void QRVDoctorWorkCardVc::leftAc()
{
    // Leaves at once only if both pages have a picture; with one or none, the user has to confirm
    // first.
    if (m_pageOne->hasPicture() && m_pageTwo->hasPicture()) {
        navigationController()->popViewController(true);
        return;
    }
    const platform::Retained<QRVDoctorWorkCardVc> self(this);
    // The screen closes only on index 1, the confirm button; cancelling leaves it as it is. The
    // callback tests self first, because the answer comes later.
    platform::AlertView::show(QString(), QString::fromUtf8(kBackMessage), QStringLiteral("取消"),
        { QStringLiteral("确定") }, [self](int index) {
            if (self && index == 1)
                self->navigationController()->popViewController(true);
        });
}
