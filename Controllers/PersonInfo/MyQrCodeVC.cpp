/*
 * Lays out a doctor's QR code page and a separate page of numbered help points. The code page is
 * built once, in viewDidLoad, from m_docInfoModel, so the record has to be set before the view
 * loads. Its widgets are placed one after another, each from the edge of the one before, so a
 * changed size moves what follows. The publish state decides between the real code and a blurred
 * picture, and picks the matching caption.
 */
#include "Controllers/PersonInfo/MyQrCodeVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QFontMetrics>

namespace my_qr_code_detail {

constexpr qint64 kApproved = 15;
constexpr qint64 kChangeInReview = 20;
constexpr int kShortHospital = 9;

// Also catches the literal word "null", so that it is not shown to the user as a title or a
// hospital.
bool missing(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("null");
}

} // namespace my_qr_code_detail

MyQrCodeVC::MyQrCodeVC(QWidget* parent)
    : BaseViewController(parent)
{
}

// Two publish values show the code, and any other gets the blurred picture. viewDidLoad asks here
// for both the picture and the caption, which keeps the two in step.
bool MyQrCodeVC::showsCode() const
{
    return m_docInfoModel.publish == my_qr_code_detail::kApproved
        || m_docInfoModel.publish == my_qr_code_detail::kChangeInReview;
}

// The id is appended directly to the prefix: for id 42 the address ends in the prefix followed by
// 42.
QString MyQrCodeVC::qrUrl() const
{
    return quordoctorApi::getServerApi(endpoint::qrcodePrefix) + QString::number(m_docInfoModel.id);
}

void MyQrCodeVC::viewDidLoad()
{
    namespace d = my_qr_code_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    hideTabbar();
    const int w = platform::MainScreen::main().width();
    m_scroll = new QScrollArea(this);
    m_scroll->setGeometry(rect());
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, AppStyle::kBackground);
    content->setPalette(pal);

    m_avatar = new QLabel(content);
    m_avatar->setGeometry(10, 20, kAvatarSide, kAvatarSide);
    m_avatar->setScaledContents(true);
    m_avatar->setAccessibleName(QStringLiteral("头像"));
    // An ellipse in a square label is a circle. The mask is cut from the label's current
    // rectangle, so the geometry has to be set first.
    m_avatar->setMask(QRegion(m_avatar->rect(), QRegion::Ellipse));
    RemoteImage::setImage(m_avatar, m_docInfoModel.avatar, QStringLiteral("docDefault"));

    const QString name = m_docInfoModel.realname.isEmpty() ? QStringLiteral("姓名未填") : m_docInfoModel.realname;
    // Allows 17 per character, so a name of 3 gets 51. The cap keeps room for the title: the
    // longest name ends 110 before the right edge, the title starts 10 further on and is 80 wide,
    // which leaves 20 free.
    const int nameWidth = std::min(int(name.size()) * 17, w - kAvatarSide - 130);
    // QRect::right() is the last pixel inside, so 1 is added to reach the true edge before the gap
    // of 10. The same holds for bottom() further down.
    const int nameX = m_avatar->geometry().right() + 1 + 10;
    m_name = plainLabel(content, name, LabelStyle {}, QRect(nameX, 31, nameWidth, 17));
    m_name->setObjectName(QStringLiteral("nameLabel"));

    const LabelStyle grey { .fontSize = 14, .color = Palette::kLightGrey };
    m_title
        = plainLabel(content, d::missing(m_docInfoModel.title) ? QStringLiteral("职务未设置") : m_docInfoModel.title,
            grey, QRect(m_name->geometry().right() + 1 + 10, 29, 80, 20));
    const QString hospital
        = d::missing(m_docInfoModel.hospital) ? QStringLiteral("所属医疗机构未设置") : m_docInfoModel.hospital;
    // Up to 9 characters the width is measured, in the font the label is drawn with, so the
    // subject can follow closely. Longer names get a fixed 140, which keeps space for the subject.
    int hospitalWidth = 140;
    if (hospital.size() <= d::kShortHospital)
        hospitalWidth = QFontMetrics(fontOf(grey)).horizontalAdvance(hospital) + 2;
    m_hospital
        = plainLabel(content, hospital, grey, QRect(nameX, m_name->geometry().bottom() + 1 + 20, hospitalWidth, 20));
    const QString subject
        = m_docInfoModel.projectname.isEmpty() ? QStringLiteral("科目未设置") : m_docInfoModel.projectname;
    // Takes what the hospital leaves over. It starts at the avatar's side plus the hospital's
    // width plus 25, so subtracting 35 makes it end 10 before the right edge whatever the
    // hospital's width.
    m_subject = plainLabel(content, subject, grey,
        QRect(m_hospital->geometry().right() + 1 + 5, m_hospital->y(), w - kAvatarSide - hospitalWidth - 35, 17));

    const int qrY = m_avatar->geometry().bottom() + 1 + 55;
    const QRect qrFrame((w - kQrSide) / 2, qrY, kQrSide, kQrSide);
    if (showsCode()) {
        m_qr = new QLabel(content);
        m_qr->setGeometry(qrFrame);
        m_qr->setScaledContents(true);
        m_qr->setAccessibleName(QStringLiteral("二维码"));
        RemoteImage::setImage(m_qr, qrUrl(), QStringLiteral("two-dimensionalcode130"));
    } else {
        m_qr = imageView(content, QStringLiteral("blurryqrcode@3x.png"), qrFrame, QStringLiteral("二维码"));
    }
    // Measured from m_qr, so it fits both branches, and 15 larger on each side. Created after the
    // code, it lies above it.
    imageView(content, QStringLiteral("scan-box@3x.png"), m_qr->geometry().adjusted(-15, -15, 15, 15));

    const QString captionText = showsCode() ? QString::fromUtf8(kApprovedCaption).arg(m_docInfoModel.realname)
                                            : QString::fromUtf8(kRefusedCaption);
    const LabelStyle captionStyle { .color = Palette::kLightGrey, .alignment = Qt::AlignCenter, .wordWrap = true };
    // Measured at the same width as the label below, w - 20, or the line breaks would differ and
    // the text could be cut off. The 10000 is merely a height that the text will not reach.
    const int captionHeight = QFontMetrics(fontOf(captionStyle))
                                  .boundingRect(QRect(0, 0, w - 20, 10000), Qt::TextWordWrap, captionText)
                                  .height();
    m_caption = plainLabel(
        content, captionText, captionStyle, QRect(10, m_qr->geometry().bottom() + 1 + 50, w - 20, captionHeight));
    m_caption->setObjectName(QStringLiteral("caption"));

    m_help = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QString::fromUtf8(kHelpTitle));
    m_help->setParent(content);
    m_help->setGeometry(10, m_caption->geometry().bottom() + 1 + 30, w - 20, 44);
    LayerBorder::apply(m_help, 0.5, Palette::kLightGrey);
    connect(m_help, &QAbstractButton::clicked, this, [this] { BtnClick(); });
    m_help->hide();

    // The gaps above the caption add up to 125 (20, 55 and 50), so 160 leaves 35 beneath it. The
    // size has to be set here, since a scroll area does not resize its widget by default.
    content->resize(w, kAvatarSide + kQrSide + captionHeight + 160);
    // The scroll area takes ownership of the content and of the widgets in it.
    m_scroll->setWidget(content);
}

// Opens the explanation as a web page under the help page's title. The new screen has no parent,
// so without a navigation controller it is deleted here to avoid a leak.
void MyQrCodeVC::BtnClick()
{
    auto* web = new WebViewController;
    web->setWebTitle(QString::fromUtf8(QrCodeToHelpVC::kTitle));
    web->setWebUrlString(quordoctorApi::getServerApi(endpoint::preview::doctor::descQrcode));
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(web, true);
    else
        web->deleteLater();
}

QrCodeToHelpVC::QrCodeToHelpVC(QWidget* parent)
    : BaseViewController(parent)
{
}

// Stacks the points from top to bottom, each number in a narrow column to the left of its text.
void QrCodeToHelpVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    hideTabbar();
    const int w = platform::MainScreen::main().width();
    const LabelStyle style { .color = Palette::kMidGrey, .alignment = Qt::AlignLeft | Qt::AlignTop, .wordWrap = true };
    const char* const points[] = { "用户通过扫描二维码成为您的粉丝；",
        "每成功邀请一名粉丝并且注册成为会员，平台将会有10元的现金奖励。", "在您的群聊里可以与粉丝进行互动。" };
    int y = 84;
    for (int i = 0; i < 3; ++i) {
        plainLabel(this, QStringLiteral("%1.").arg(i + 1), style, QRect(10, y, 20, 20));
        const QString text = QString::fromUtf8(points[i]);
        const int textHeight = std::min(200,
            std::max(20,
                QFontMetrics(fontOf(style)).boundingRect(QRect(0, 0, w - 40, 200), Qt::TextWordWrap, text).height()));
        plainLabel(this, text, style, QRect(30, y, w - 40, textHeight))
            ->setObjectName(QStringLiteral("point%1").arg(i + 1));
        y += textHeight + 20;
    }
}
