/*
 * Runs the payment page from the typed amount to the payment kit. Each edit lands unchecked in
 * m_price; "下一步" turns it into a fee, builds the order text around a fresh trade number, has that
 * text signed and passes both on from the signing callback. The table is drawn from two pieces of
 * state, _index for the ticked row and m_price for the amount, so a row can be rebuilt at any time
 * without losing either. The amount field is one long-lived widget that moves into whichever cell
 * shows its row.
 */
#include "Controllers/Pay/AliPayViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Pay/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Network/MerchantSigner.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/PaymentKit.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/KeyboardType.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace ali_pay_detail {

constexpr int kHeader = 40;
constexpr int kFooter = 100;
constexpr auto kReuseIdentifier = "cell";

// Reads the configuration anew on each call, so an order carries the settings as they stand when
// it is built.
QString setting(const char* key)
{
    return platform::Services::config().value(key);
}

// Returned without a parent, so the caller must hand it on or delete it. The width is taken from
// the screen once, and the views placed inside are measured from it.
QWidget* band(int height)
{
    auto* view = new QWidget;
    view->resize(platform::MainScreen::main().width(), height);
    fillBackground(view, Palette::kGroupedBackground);
    return view;
}

} // namespace ali_pay_detail

AliPayViewController::AliPayViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void AliPayViewController::viewDidLoad()
{
    namespace d = ali_pay_detail;
    BaseViewController::viewDidLoad();
    backBtn();
    setCustomLabP(QString::fromUtf8(kTitle));
    setSubViewExternNone();
    // A tap beside the field ends the amount's editing.
    hideKeyboardByTapGesture();
    // Row 0, the balance, starts ticked.
    _index = 0;
    const QSize screen = platform::MainScreen::main().bounds();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_baseTable->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_baseTable->registerCell(QString::fromLatin1(d::kReuseIdentifier), [] {
        return new platform::TableViewCell(
            platform::TableViewCell::Style::Subtitle, QString::fromLatin1(ali_pay_detail::kReuseIdentifier));
    });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
}

// The text is filled in before the signals are connected, so restoring it does not run
// textChanged. If the cell holding the field is destroyed, the field goes with it and m_field
// turns null; the next draw of the row then comes back here and refills a new field from m_price.
void AliPayViewController::makeField()
{
    // Kept across the row's reuse: the amount typed so far comes back with it.
    m_field = textField(nullptr, QStringLiteral("金额"), QStringLiteral("请输入支付的金额"), QRect());
    m_field->setProperty("tag", kFieldTag);
    m_field->setFrame(false);
    m_field->setFont(AppStyle::systemFont(17));
    m_field->setText(m_price.value_or(QString()));
    platform::setKeyboardType(m_field, platform::KeyboardType::Default);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) { textChanged(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { endEditing(); });
}

// Stores the raw text, even when it is half typed or no number; the check waits until nextAction
// calls totalFee.
void AliPayViewController::textChanged(const QString& text)
{
    m_price = text;
}

// Works on the digits as text, so no binary rounding can touch the amount. "007.5" gives whole
// "007" and cents "5", which become "7" and "50", hence "7.50"; ".5" gives "0.50" and "5." gives
// "5.00". "1.234", a sign or a comma fails the pattern.
std::optional<QString> AliPayViewController::totalFee(const QString& typed)
{
    static const QRegularExpression amount(QStringLiteral("^([0-9]*)(?:\\.([0-9]{0,2}))?$"));
    const QRegularExpressionMatch m = amount.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(1);
    QString cents = m.captured(2);
    // The pattern also accepts an empty text and a lone ".", as both parts may be empty; they are
    // turned down here.
    if (whole.isEmpty() && cents.isEmpty())
        return std::nullopt;
    // Stops at one digit, so "000" becomes "0" and not an empty text.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Pads on the right, because a single digit after the point means tenths: "5" is 50 cents, not
    // 5.
    cents = cents.leftJustified(2, u'0');
    // Tested after both parts are in their final form, so "0", "00.0" and ".00" are caught by the
    // same comparison.
    if (whole == QLatin1String("0") && cents == QLatin1String("00"))
        return std::nullopt;
    return whole + u'.' + cents;
}

QString AliPayViewController::generateTradeNO()
{
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString out;
    out.reserve(kTradeNumberLength);
    // The bound is exclusive: indices run from 0 to 35, which covers the 36 characters and leaves
    // out the string's closing zero. Change the bound together with the alphabet.
    for (int i = 0; i < kTradeNumberLength; ++i)
        out += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(36)]);
    return out;
}

QString AliPayViewController::orderText(const QString& tradeNo, const QString& fee)
{
    namespace d = ali_pay_detail;
    // A list and not a map, because a map would sort the keys and change the text that gets
    // signed. For a fee of "7.50" one of the joined pieces reads total_fee="7.50".
    const QList<QPair<QString, QString>> pairs {
        { QStringLiteral("partner"), d::setting(kPartnerKey) },
        { QStringLiteral("seller_id"), d::setting(kSellerKey) },
        { QStringLiteral("out_trade_no"), tradeNo },
        { QStringLiteral("subject"), QStringLiteral("服务") },
        { QStringLiteral("body"), QStringLiteral("预约服务") },
        { QStringLiteral("total_fee"), fee },
        { QStringLiteral("notify_url"), d::setting(kNotifyUrlKey) },
        { QStringLiteral("service"), QStringLiteral("mobile.securitypay.pay") },
        { QStringLiteral("payment_type"), QStringLiteral("1") },
        { QStringLiteral("_input_charset"), QStringLiteral("utf-8") },
        { QStringLiteral("it_b_pay"), QStringLiteral("30m") },
        { QStringLiteral("show_url"), d::setting(kShowUrlKey) },
    };
    QStringList out;
    for (const auto& [key, value] : pairs)
        out << key + QStringLiteral("=\"") + value + u'"';
    return out.join(u'&');
}

// A missing amount and an unusable one end the same way, with the hint and no request. Otherwise a
// new trade number is drawn on each press, so a second press makes a separate order.
void AliPayViewController::nextAction()
{
    const std::optional<QString> fee = m_price ? totalFee(*m_price) : std::nullopt;
    if (!fee) {
        showMbHudWithInfo(kNoAmountText);
        return;
    }
    const QString order = orderText(generateTradeNO(), *fee);
    const platform::Retained<AliPayViewController> self(this);
    // The callback holds its own copy of the order, so the text sent is the text that was signed
    // even if the amount is edited while the signature is on its way.
    MerchantSigner::sign(order, AccountTool::token(), [self, order](const std::optional<QString>& signature) {
        // Without a signature nothing goes to the payment service, and nothing is shown.
        if (!self || !signature)
            return;
        // The signature covers the order exactly as built, so it is appended behind it and the
        // order itself must stay untouched from here on. It is URL-encoded so that its characters
        // cannot disturb the quoted, "&"-separated form.
        const QString signedOrder = order + QStringLiteral("&sign=\"") + MerchantSigner::urlEncoded(*signature)
            + QStringLiteral("\"&sign_type=\"RSA\"");
        // The result changes nothing on this page, and it is not logged: it carries the signed order.
        platform::Services::get<platform::PaymentKit>().payOrder(
            signedOrder, QString::fromLatin1(kAppScheme), [](const QVariantMap&) {});
    });
}

int AliPayViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

// Section 0 holds the two ways to pay, section 1 the amount.
int AliPayViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    return section == 0 ? 2 : 1;
}

platform::TableViewCell* AliPayViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    namespace d = ali_pay_detail;
    platform::TableViewCell* cell = tableView->dequeueReusableCell(QString::fromLatin1(d::kReuseIdentifier), indexPath);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // The amount row and the method rows share their reuse identifier: each takes what the other left.
    if (indexPath.section == 0) {
        // Hidden only if the field still sits in this very cell. Once it has moved to another cell
        // it must stay visible there.
        if (m_field && m_field->parentWidget() == cell->contentView())
            m_field->hide();
        const bool balance = indexPath.row == 0;
        cell->imageView()->setPixmap(
            platform::imageNamed(balance ? QStringLiteral("accountbalance") : QStringLiteral("alipay")));
        cell->textLabel()->setText(balance ? QStringLiteral("余额支付") : QStringLiteral("支付宝支付"));
        cell->detailTextLabel()->setText(
            balance ? QString::fromUtf8(kBalanceDetail) : QStringLiteral("推荐有支付宝账号的用户使用"));
        setTextColor(cell->detailTextLabel(), Palette::kMidGrey);
        cell->setTintColor(AppStyle::kGreen);
        // The tick is worked out from _index at each draw, which is why a change of choice has to
        // reload the rows concerned.
        cell->setAccessoryType(indexPath.row == _index ? platform::TableViewCell::AccessoryType::Checkmark
                                                       : platform::TableViewCell::AccessoryType::None);
        return cell;
    }
    cell->imageView()->clear();
    cell->detailTextLabel()->clear();
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
    cell->textLabel()->setText(QStringLiteral("金额"));
    if (!m_field)
        makeField();
    // Changing a widget's parent hides it in Qt, so show() has to follow. The move also takes the
    // field out of the cell that held it before.
    m_field->setParent(cell->contentView());
    m_field->setGeometry(100, 0, 200, cell->height());
    m_field->show();
    return cell;
}

int AliPayViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    // The phone's least header (0.1) is no height in whole points.
    return section == 0 ? ali_pay_detail::kHeader : 0;
}

// The last footer's height must match the band built for it, which carries the button; the 10
// after section 0 is a plain gap with no view.
int AliPayViewController::heightForFooterInSection(platform::TableView*, int section)
{
    return section == 0 ? 10 : ali_pay_detail::kFooter;
}

QWidget* AliPayViewController::viewForHeaderInSection(platform::TableView*, int section)
{
    namespace d = ali_pay_detail;
    if (section != 0)
        return nullptr;
    QWidget* header = d::band(d::kHeader);
    plainLabel(
        header, QStringLiteral("请选择支付方式"), PayStyle::kHeaderCaption, QRect(10, 10, header->width() - 20, 20));
    return header;
}

QWidget* AliPayViewController::viewForFooterInSection(platform::TableView*, int section)
{
    namespace d = ali_pay_detail;
    if (section != 1)
        return nullptr;
    QWidget* footer = d::band(d::kFooter);
    // The button belongs to the footer, so m_next follows the footer built last and turns null
    // when that one is destroyed.
    m_next
        = textButton(footer, QStringLiteral("下一步"), PayStyle::kPayButton, QRect(10, 40, footer->width() - 20, 40));
    connect(m_next, &QAbstractButton::clicked, this, [this] { nextAction(); });
    return footer;
}

void AliPayViewController::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        // The old row is kept before _index is overwritten, since both rows need a redraw: going
        // from 0 to 1 reloads row 0 to drop its tick and row 1 to gain one.
        const qint64 previous = _index;
        _index = indexPath.row;
        tableView->reloadRowsAtIndexPaths(
            { platform::IndexPath { 0, int(previous) }, platform::IndexPath { 0, indexPath.row } });
    }
    // Outside the section test, so a tap on the amount row is deselected too.
    tableView->deselectRowAtIndexPath(indexPath, false);
}
