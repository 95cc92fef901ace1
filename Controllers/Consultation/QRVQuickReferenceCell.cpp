/*
 * Lays out one request row at fixed positions and fills it from a copy of the record. That copy
 * links the two halves: `setOrderReceiveModel` stores it, and `quickBtnClick` later sends it up
 * the responder chain, so the cell makes no request itself.
 */
#include "Controllers/Consultation/QRVQuickReferenceCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/Style.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Network/BaseRequest.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"

#include <QLabel>
#include <QVariantMap>

namespace S = ConsultationStyle;

namespace {

constexpr int kHead = 50;
// Picture left 12 + picture width 50 + a gap of 10.
constexpr int kQuickTextLeft = 72;

const LabelStyle kQuickName { .fontSize = 16, .color = Palette::kText };
const LabelStyle kService { .fontSize = 14, .color = Palette::kSecondaryText };
const LabelStyle kTime { .fontSize = 12, .color = Palette::kFaintText };
const LabelStyle kTip { .fontSize = 14, .color = S::kOrange, .alignment = Qt::AlignRight | Qt::AlignVCenter };
const ButtonStyle kQuick { .fontSize = 15,
    .titleColor = AppStyle::kGreen,
    .pressedTitleColor = AppStyle::kPressedGreen,
    .background = Palette::kWhite,
    .pressedBackground = Palette::kMintBackground,
    .cornerRadius = 2 };

} // namespace

QRVQuickReferenceCell::QRVQuickReferenceCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    const int width = AppStyle::kScreenWidth;
    m_headImage = ::imageView(
        content, QStringLiteral("user_24"), QRect(12, (kHeight - kHead) / 2, kHead, kHead), QStringLiteral("患者头像"));
    // Border width 0 with a radius of half the side, 25, so the call only clips the picture to a
    // circle.
    LayerBorder::apply(m_headImage, 0, Qt::transparent, kHead / 2.0);
    m_nameLabel = plainLabel(content, QString(), kQuickName, QRect(kQuickTextLeft, 12, 200, 22));
    m_serverNameLabel = plainLabel(content, QString(), kService, QRect(kQuickTextLeft, 36, 160, 18));
    m_timeLabel = plainLabel(content, QString(), kTime, QRect(kQuickTextLeft, 56, 200, 16));
    // State text and button share a right edge 12 points from the screen's: -112 + 100 and -82 +
    // 70 both give -12.
    m_tipLabel = plainLabel(content, QString(), kTip, QRect(width - 112, 12, 100, 20));
    m_quickBtn = textButton(content, QStringLiteral("接诊"), kQuick, QRect(width - 82, 40, 70, 28));
    LayerBorder::apply(m_quickBtn, 1, AppStyle::kGreen, 2);
    connect(m_quickBtn, &QAbstractButton::clicked, this, [this] { quickBtnClick(); });
}

// Cells are reused, so each field is written on every call, the button's visibility included; a
// skipped one would keep the previous row's value.
void QRVQuickReferenceCell::setOrderReceiveModel(const OrderReceiveModel& model)
{
    m_model = model;
    RemoteImage::loader().setImage(m_headImage, model.avatar, platform::imageNamed(QStringLiteral("user_24")));
    // A sex of 1 reads "男" and every other value "女", so a 35-year-old with sex 1 shows as
    // "name/男/35岁".
    m_nameLabel->setText(QStringLiteral("%1/%2/%3岁")
                             .arg(model.name, model.sex == 1 ? QStringLiteral("男") : QStringLiteral("女"))
                             .arg(model.age));
    m_timeLabel->setText(model.created_at);
    m_serverNameLabel->setText(QStringLiteral("视频咨询"));
    m_tipLabel->setText(QuickRequestStatus::text(model.status));
    m_quickBtn->setVisible(model.status == QuickRequestStatus::Waiting);
}

void QRVQuickReferenceCell::quickBtnClick()
{
    // The method is public and can be called while the button is hidden, so the state is checked
    // again here as well as the presence of a record.
    if (!m_model || m_model->status != QuickRequestStatus::Waiting)
        return;
    // The event carries its own copy, which stays valid if the cell is refilled while the event is
    // handled. It must be wrapped as `BaseInfoPtr`, the exact type the screen unwraps.
    UIResponderRouter::routerEventWithName(this, QString::fromLatin1(kBtnClickEvent),
        { { QString::fromLatin1(kUserInfoOrderReceiveModel),
            QVariant::fromValue<BaseInfoPtr>(std::make_shared<OrderReceiveModel>(*m_model)) } });
}
