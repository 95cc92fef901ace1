/*
 * Fetches the details of one wallet record and builds the page from the answer. The details type
 * picks a request tag and a type code in viewDidLoad; the tag comes back in onRequestFinished and
 * selects which fields are read and how they are captioned. All three branches end in
 * initUIWithState, which creates the widgets, so the page has no content until a successful answer
 * arrives. The model supplies the id for the request and the sign of the amount, and must be set
 * before the page loads, as must the details type.
 */
#include "Controllers/Wallet/QRVWithdrawDetailVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/PMTCustomView.h"
#include "Controllers/Wallet/Style.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <QJsonValue>

namespace withdraw_detail_detail {

// A value of the answer as text, numbers written as the server meant them.
QString textOf(const QJsonValue& v)
{
    // QJsonValue::toString gives an empty string for a number, so numbers are formatted here.
    // Fifteen significant digits keep 1234567.89 whole, where the default six would give
    // 1.23457e+06; trailing zeros are dropped, so 12.50 reads 12.5.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    // Null, missing and boolean values come out as empty text.
    return v.toString();
}

QWidget* hairline(QWidget* parent, int y, int width)
{
    auto* line = new QWidget(parent);
    fillBackground(line, WalletStyle::kLine);
    line->setGeometry(0, y, width, 1);
    // A child added to a parent that is already visible stays hidden until it is shown.
    line->show();
    return line;
}

} // namespace withdraw_detail_detail

QRVWithdrawDetailVc::QRVWithdrawDetailVc(QWidget* parent)
    : BaseViewController(parent)
{
}

void QRVWithdrawDetailVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("详情"));
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    // The details type is not what the request carries: 2 is sent as "4", 1 as "2" and 0 as "3".
    // Each tag must match the branch in onRequestFinished that reads the answer.
    if (m_detailsType == 2)
        send(QString::fromLatin1(kWithdrawTag), "4");
    else if (m_detailsType == 1)
        send(QString::fromLatin1(kConsumptionTag), "2");
    else if (m_detailsType == 0)
        send(QString::fromLatin1(kTopUpTag), "3");
}

void QRVWithdrawDetailVc::send(const QString& tag, const char* type)
{
    // No record class is passed; onRequestFinished reads the raw JSON result instead.
    post(tag, endpoint::income::userdetail, nullptr,
        { { "access_token", AccountTool::token() }, { "other_id", QVariant(m_model.other_id) },
            { "type", QVariant(QString::fromLatin1(type)) } });
}

QString QRVWithdrawDetailVc::maskedCard(const QString& card)
{
    // The prefix has a fixed length, so it does not show how long the number was:
    // "6222000011112345" becomes "**** **** **** 2345".
    return card.size() >= 4 ? QStringLiteral("**** **** **** ") + card.right(4) : card;
}

void QRVWithdrawDetailVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    namespace d = withdraw_detail_detail;
    // A failed answer leaves the page without header or rows.
    if (status != 200 || !result)
        return;
    const QJsonObject data = result->value(QStringLiteral("data")).toObject();
    // Going through QVariant accepts both 5 and "5". A missing field counts as 0.
    const auto number = [&](const char* key) { return data.value(QLatin1String(key)).toVariant().toLongLong(); };
    if (tag == QLatin1String(kWithdrawTag)) {
        QString state;
        // There is no default case: a state outside these four leaves the text empty, and the rest
        // of the page is still built.
        switch (WithdrawalState(number("state"))) {
        case WithdrawalState::Review:
            state = QStringLiteral("提现审核");
            break;
        case WithdrawalState::Refused:
            state = QStringLiteral("审核失败");
            break;
        case WithdrawalState::Approved:
            state = QStringLiteral("审核成功");
            break;
        case WithdrawalState::PaidOut:
            state = QStringLiteral("提现成功");
            break;
        }
        const QString money = d::textOf(data.value(QStringLiteral("money")));
        initUIWithState(state, money,
            { QStringLiteral("姓名："), QStringLiteral("卡号："), QStringLiteral("银行："), QStringLiteral("金额："),
                QStringLiteral("时间：") },
            { d::textOf(data.value(QStringLiteral("realname"))),
                maskedCard(d::textOf(data.value(QStringLiteral("bank_card")))),
                d::textOf(data.value(QStringLiteral("bank_name"))), money + QStringLiteral("元"),
                d::textOf(data.value(QStringLiteral("updated_at"))) });
    } else if (tag == QLatin1String(kConsumptionTag)) {
        // Here the amount comes from the list record, with two decimals; the other two branches
        // take it from the answer.
        const QString money = QString::asprintf("%.2f", m_model.money);
        // Refunds share the consumption request and differ by the record's sign: "+" is a refund,
        // anything else a consumption.
        initUIWithState(m_model.minus == QLatin1String("+") ? QStringLiteral("退款") : QStringLiteral("消费"), money,
            { QStringLiteral("订单编号："), QStringLiteral("服务名称："), QStringLiteral("服务价格："),
                QStringLiteral("交易时间：") },
            { d::textOf(data.value(QStringLiteral("order_id"))),
                number("type") == 5 ? QStringLiteral("视频咨询") : QStringLiteral("语音咨询"),
                money + QStringLiteral("元"), d::textOf(data.value(QStringLiteral("updated_at"))) });
    } else if (tag == QLatin1String(kTopUpTag)) {
        const qint64 ispay = number("ispay");
        // Values other than 0 and 1 show no state. As a missing field reads as 0, it shows as a
        // failed top-up.
        const QString state = ispay == 0 ? QStringLiteral("充值失败")
            : ispay == 1                 ? QStringLiteral("充值成功")
                                         : QString();
        const QString money = d::textOf(data.value(QStringLiteral("money")));
        initUIWithState(state, money,
            { QStringLiteral("金额："), QStringLiteral("支付方式："), QStringLiteral("时间：") },
            { money + QStringLiteral("元"), d::textOf(data.value(QStringLiteral("type"))) + QStringLiteral("支付"),
                d::textOf(data.value(QStringLiteral("created_at"))) });
    }
}

void QRVWithdrawDetailVc::initUIWithState(
    const QString& state, const QString& money, const QStringList& titArr, const QStringList& contentArr)
{
    namespace d = withdraw_detail_detail;
    const int w = platform::MainScreen::main().width();
    m_captions = titArr;
    m_values = contentArr;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("withdrawDetailHeader"));
    fillBackground(header, Palette::kWhite);
    m_stateLabel = plainLabel(header, state, WalletStyle::kWithdrawState, QRect(10, 10, w - 20, 14));
    // The sign is put in front of the amount and also picks the colour: "-" gives red, anything
    // else, an empty sign included, green.
    const bool minus = m_model.minus == QLatin1String("-");
    m_moneyLabel = plainLabel(header, m_model.minus + money,
        LabelStyle { .fontSize = 17, .color = minus ? WalletStyle::kRed : WalletStyle::kGreen },
        QRect(10, m_stateLabel->geometry().bottom() + 1 + 10, w - 20, 17));
    // Stacked from the rectangles above: the state ends at 24, the amount covers 34 to 51, and the
    // margin of 10 makes the header 61 high.
    const int headerHeight = m_moneyLabel->geometry().bottom() + 1 + 10;
    header->setGeometry(0, 0, w, headerHeight);
    d::hairline(header, headerHeight - 1, w);
    header->show();

    // Starts with height 0, so the lower hairline is placed from the height read after title() has
    // been given the rows.
    m_customView = new PMTCustomView(QRect(0, headerHeight + 10, w, 0), this);
    m_customView->title(titArr, WalletStyle::kCaptionGrey, 17, contentArr, WalletStyle::kValueGrey);
    d::hairline(m_customView, 0, w);
    d::hairline(m_customView, m_customView->height() - 1, w);
    m_customView->show();
}
