/*
 * Lays out a card at fixed positions and fills it with constant texts, so nothing is fetched.
 * viewDidLoad calls buildCard before initSubViews, because the second writes straight through the
 * pointers that the first sets. initSubViews ends by styling the button.
 */
#include "Controllers/Groups/DoctorDetailVC.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Controllers/Utils/Widgets/UIButton+FillColor.h"
#include "Platform/ui/Button.h"

namespace doctor_detail_vc_detail {

constexpr auto kPlaceholder = "chat_users_group-";
const LabelStyle kName { .fontSize = 18, .color = Palette::kBlack };
const LabelStyle kBadge { .fontSize = 12, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
const LabelStyle kGrey { .fontSize = 14, .color = Palette::kHairline };

} // namespace doctor_detail_vc_detail

DoctorDetailVC::DoctorDetailVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void DoctorDetailVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("医生详情"));
    // The card is laid out below the bar, as the page's layout file places it.
    setSubViewExternNone();
    buildCard();
    initSubViews();
}

// The card's views: what the page's layout file holds on the phone.
void DoctorDetailVC::buildCard()
{
    using namespace doctor_detail_vc_detail;
    QWidget* card = view();
    fillBackground(card, Palette::kWhite);
    m_headImgView = new QLabel(card);
    m_headImgView->setGeometry(15, 20, 70, 70);
    // Stretches the picture to the 70 by 70 square; QLabel does not keep proportions here, so a
    // picture that is not square comes out distorted.
    m_headImgView->setScaledContents(true);
    m_headImgView->setAccessibleName(QStringLiteral("头像"));
    m_nameLab = plainLabel(card, {}, kName, QRect(100, 20, 200, 24));
    m_sfzLab = plainLabel(card, {}, kBadge, QRect(100, 50, 90, 18));
    // Starts 6 after the first badge ends: 100 + 90 + 6 = 196. Widening that badge means moving
    // this one.
    m_yszgzLab = plainLabel(card, {}, kBadge, QRect(196, 50, 112, 18));
    m_hospitalLab = plainLabel(card, {}, kGrey, QRect(100, 74, 260, 20));
    m_projectsLab = plainLabel(card, {}, kGrey, QRect(100, 98, 80, 20));
    // Begins exactly where the department label ends, 100 + 80 = 180. The positions are fixed, so
    // a longer department text does not push the title along.
    m_titlelab = plainLabel(card, {}, kGrey, QRect(180, 98, 120, 20));
    m_sendTextBtn = new platform::Button(card);
    m_sendTextBtn->setGeometry(15, 150, 345, 44);
}

// Sets values on existing views and makes none, so buildCard must have run.
void DoctorDetailVC::initSubViews()
{
    using namespace doctor_detail_vc_detail;
    // No address: the placeholder is what the card shows.
    RemoteImage::setImage(m_headImgView, {}, QString::fromLatin1(kPlaceholder));
    m_nameLab->setText(QStringLiteral("张明"));
    m_sfzLab->setText(QStringLiteral("身份证已认证"));
    m_yszgzLab->setText(QStringLiteral("医师职业证已认证"));
    m_hospitalLab->setText(QStringLiteral("北京协和医院"));
    m_projectsLab->setText(QStringLiteral("儿科"));
    m_titlelab->setText(QStringLiteral("副主任医师"));
    for (QLabel* badge : { m_sfzLab.data(), m_yszgzLab.data() }) {
        // Palette filling and style sheet backgrounds do not mix well in Qt, so the fill is turned
        // off before the sheet is applied.
        badge->setAutoFillBackground(false);
        badge->setStyleSheet(GroupsStyle::certificateBadgeSheet());
    }
    // kGrey already gives these labels this colour; a change of colour has to be made in both
    // places, or this pass overrides the style.
    for (QLabel* grey : { m_hospitalLab.data(), m_projectsLab.data(), m_titlelab.data() })
        setTextColor(grey, Palette::kHairline);
    initSendTextBtn();
}

void DoctorDetailVC::initSendTextBtn()
{
    m_sendTextBtn->setTitle(QStringLiteral("发消息"), platform::Button::State::Normal);
    // The pressed state has its own background, while the title colour below is set for the normal
    // state.
    UIButtonFillColor::setBackgroundColor(m_sendTextBtn, AppStyle::kGreen, platform::Button::State::Normal);
    UIButtonFillColor::setBackgroundColor(m_sendTextBtn, AppStyle::kPressedGreen, platform::Button::State::Highlighted);
    m_sendTextBtn->setCornerRadius(3);
    m_sendTextBtn->setTitleColor(Palette::kWhite, platform::Button::State::Normal);
    m_sendTextBtn->setTitleFont(AppStyle::systemFont(20));
}
