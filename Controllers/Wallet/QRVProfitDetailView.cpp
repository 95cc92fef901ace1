/*
 * Turns an order into a column of captioned lines and sizes itself to fit them. Each label gets
 * its text first, because its height depends on how that text wraps, and only then are the labels
 * stacked from top to bottom. The split view goes between its caption and the transaction time.
 * The height set at the end is what the surrounding screen uses to size its scrolled content.
 */
#include "Controllers/Wallet/QRVProfitDetailView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Wallet/QRVProfitDivideView.h"
#include "Controllers/Wallet/Style.h"
#include "Platform/ui/MainScreen.h"

QRVProfitDetailView::QRVProfitDetailView(QWidget* parent)
    : QWidget(parent)
{
    // The width must be right from the start, since the labels are measured against it. The height
    // of 300 only holds until layoutWithModel sets the real one.
    setGeometry(0, 70, platform::MainScreen::main().width(), 300);
    fillBackground(this, Palette::kWhite);
    LayerBorder::apply(this, 0.5, WalletStyle::kLine);
    // The list holds the addresses of the members, so that the loop can assign each pointer.
    for (platform::AttributedLabel** label : { &m_orderNumLabel, &m_userNamelabel, &m_phoneNumLabel, &m_docNameLabel,
             &m_serverNameLabel, &m_serverPriceLabel, &m_refundLabel, &m_profitDivideLabel, &m_orderTimeLabel })
        *label = new platform::AttributedLabel(this);
    m_refundLabel->hide();
}

QRVProfitDetailView* QRVProfitDetailView::profitDetailViewWithModel(const ProfitDetailModel& model, QWidget* parent)
{
    auto* view = new QRVProfitDetailView(parent);
    view->layoutWithModel(model);
    return view;
}

QString QRVProfitDetailView::maskedPhone(const QString& phone)
{
    // Shorter numbers, and those of exactly 8 characters, come back unchanged. An 11-character
    // "12345678901" becomes "123*****901": five characters from index 3 are replaced by as many
    // stars.
    if (phone.size() <= 8)
        return phone;
    QString masked = phone;
    return masked.replace(3, 5, QStringLiteral("*****"));
}

void QRVProfitDetailView::addAttributedWith(
    platform::AttributedLabel* label, const QString& title, const QString& detail)
{
    platform::AttributedText text;
    text.font = AppStyle::systemFont(15);
    text.color = WalletStyle::kDarkGrey;
    text.text = title + detail;
    // Runs are given as start and length. This one covers the caption, and the rest keeps the dark
    // base colour.
    text.runs << platform::AttributedText::Run { 0, title.size(), WalletStyle::kLightGrey };
    // The amount of the price is orange, its unit is not.
    if (title == QStringLiteral("服务价格：") && detail.size() > 1)
        text.runs << platform::AttributedText::Run { title.size(), detail.size() - 1, WalletStyle::kOrange };
    label->setAttributedText(text);
    const int w = width() - 20;
    // The height is asked for after the text is set, at the width left by a margin of 10 on either
    // side.
    label->resize(w, label->heightForWidth(w));
}

void QRVProfitDetailView::layoutWithModel(const ProfitDetailModel& model)
{
    m_model = model;
    const bool refunded = model.status == 2;
    if (refunded)
        addAttributedWith(m_refundLabel, QStringLiteral("退款原因："), model.reson);
    // Set in both directions, so a view laid out again for an order without a refund hides the
    // line once more.
    m_refundLabel->setVisible(refunded);
    addAttributedWith(m_orderNumLabel, QStringLiteral("订单编号："), model.order_id);
    addAttributedWith(m_userNamelabel, QStringLiteral("用户姓名："), model.user_name);
    // Only the stored copy is masked, and it is the one handed to the split view. This must follow
    // the assignment of m_model, which would otherwise bring the full number back.
    m_model.phone = maskedPhone(model.phone);
    addAttributedWith(m_phoneNumLabel, QStringLiteral("联系方式："), m_model.phone);
    addAttributedWith(m_docNameLabel, QStringLiteral("医生姓名："), model.doctor_name);
    addAttributedWith(m_serverNameLabel, QStringLiteral("服务名称："), model.title);
    // addAttributedWith recognises the price by this exact caption, so change the two together.
    // For 99.5 the text is "服务价格：99.50元", and the orange run starts at 5 and is 5 long, leaving
    // out the unit.
    addAttributedWith(m_serverPriceLabel, QStringLiteral("服务价格："), QString::asprintf("%0.2f元", model.price));
    addAttributedWith(m_profitDivideLabel, QStringLiteral("收益分配："), QString());
    addAttributedWith(m_orderTimeLabel, QStringLiteral("交易时间："), model.updated_at);
    // The split is rebuilt on each layout. deleteLater() removes the old one once control is back
    // in the event loop.
    if (m_profitDivideView)
        m_profitDivideView->deleteLater();
    m_profitDivideView = QRVProfitDivideView::profitDivideViewWithModel(m_model, this);

    int y = 5;
    for (platform::AttributedLabel* label : { m_orderNumLabel, m_userNamelabel, m_phoneNumLabel, m_docNameLabel,
             m_serverNameLabel, m_serverPriceLabel, m_refundLabel, m_profitDivideLabel }) {
        // A hidden refund line must not move y on, or a gap would remain in the column.
        if (label == m_refundLabel && !refunded)
            continue;
        label->move(10, y);
        y = label->geometry().bottom() + 1 + 5;
    }
    m_profitDivideView->move(m_profitDivideLabel->x() + 5, m_profitDivideLabel->geometry().bottom() + 1 + 5);
    m_orderTimeLabel->move(10, m_profitDivideView->geometry().bottom() + 1 + 5);
    // The 50 is the 5 at the top, a gap of 5 after each of the seven labels down to the split's
    // caption, 5 below the split and 5 below the time. Eight labels of 20 and a split of 200 make
    // 50 + 200 + 160 = 410.
    int height = 50 + m_profitDivideView->height();
    for (platform::AttributedLabel* label : { m_orderNumLabel, m_userNamelabel, m_phoneNumLabel, m_docNameLabel,
             m_serverNameLabel, m_serverPriceLabel, m_profitDivideLabel, m_orderTimeLabel })
        height += label->height();
    // The refund line brings its own gap, so a reason 20 high adds 25.
    if (refunded)
        height += m_refundLabel->height() + 5;
    resize(width(), height);
}
