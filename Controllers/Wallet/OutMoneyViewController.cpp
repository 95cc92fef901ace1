/*
 * Runs the withdrawal form: a fixed table of balance, payee, card, bank and amount, with a confirm
 * button in its footer. On load it asks for the bank list and the user's stored cards, and the
 * answers, in either order, prefill the form. Confirming goes through outMoney, which checks the
 * form and shows an alert, then clickedButtonAtIndex, which copies the fields and sends the
 * request. An accepted request makes onRequestFinished bind the same card, post the success
 * notification and show a second alert that leaves the page. The bank is held as the label's text
 * and turned back into a code only when sending.
 */
#include "Controllers/Wallet/OutMoneyViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/ListPickerView.h"
#include "Controllers/Wallet/MyWalletViewController.h"
#include "Controllers/Wallet/Style.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/KeyboardType.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QJsonArray>

namespace out_money_detail {

constexpr auto kAmountTooSmall = "输入金额有误,必须大于10元";

// The number a text starts with, as the phone reads an integer or a decimal out of a text: leading
// blanks, a sign, then digits (and for a decimal, one "." and more digits); 0 when it starts with none.
double leadingNumber(const QString& text, bool decimal)
{
    // Read as a decimal, " 12.5.3" gives 12.5, because the second dot ends the scan; read as an
    // integer it gives 12, because the first dot does.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool dot = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            continue;
        if (decimal && c == u'.' && !dot) {
            dot = true;
            continue;
        }
        break;
    }
    // An empty slice or a lone sign fails to convert and counts as 0, so such an amount falls
    // below the minimum in checkForm.
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    if (!ok)
        return 0;
    return decimal ? v : std::trunc(v);
}

QLineEdit* formField(const QString& name, const QString& placeholder)
{
    // The field starts at 60 and is 75 narrower than the screen, which leaves a margin of 15 on
    // the right.
    auto* field = textField(nullptr, name, placeholder, QRect(60, 0, platform::MainScreen::main().width() - 75, 44));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrame(false);
    return field;
}

} // namespace out_money_detail

OutMoneyViewController::OutMoneyViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void OutMoneyViewController::viewDidLoad()
{
    namespace d = out_money_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("提现"));
    backBtn();
    hideKeyboardByTapGesture();
    fillBackground(this, AppStyle::kBackground);
    const QSize screen = platform::MainScreen::main().bounds();
    m_name = d::formField(QStringLiteral("姓名"), QStringLiteral("收款人姓名"));
    m_card = d::formField(QStringLiteral("卡号"), QStringLiteral("银行账号"));
    platform::setKeyboardType(m_card, platform::KeyboardType::NumberPad);
    m_money = d::formField(QStringLiteral("金额"), QStringLiteral("提现金额"));
    platform::setKeyboardType(m_money, platform::KeyboardType::DecimalPad);
    m_bank = plainLabel(nullptr, QString(), WalletStyle::kBankName, QRect(screen.width() - 130, 0, 100, 44));
    m_bank->setObjectName(QStringLiteral("bankName"));
    // The fields were made without a parent. Giving them to the page first means Qt owns and
    // deletes them even if the table never builds the row that adopts them.
    for (QWidget* w : { static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_card), static_cast<QWidget*>(m_money),
             static_cast<QWidget*>(m_bank) })
        w->setParent(this);

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableView->setBackgroundColor(AppStyle::kBackground);
    m_tableView->setScrollEnabled(false);
    m_tableView->setRowHeight(44);
    auto* footer = new QWidget;
    footer->resize(screen.width(), 44);
    auto* confirm = textButton(
        footer, QStringLiteral("确认提现"), WalletStyle::kConfirmButton, QRect(10, 0, screen.width() - 20, 44));
    connect(confirm, &QAbstractButton::clicked, this, [this] { outMoney(); });
    m_tableView->setTableFooterView(footer);
    // The fields must exist before the table gets its source, since cellForRowAtIndexPath moves
    // them into the cells.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    sendWithToken(kBankListTag, endpoint::bank::list);
    sendWithToken(kBankCardListTag, endpoint::account::listBankcard);
}

void OutMoneyViewController::sendWithToken(const char* tag, QLatin1StringView path)
{
    // The view compares characters, not pointers, so an equal tag from elsewhere also matches.
    // Only the bank list is turned into records; the card answer is read from the raw JSON
    // instead.
    post(tag, path, tag == std::string_view(kBankListTag) ? RecordClass::of<BankModel>() : nullptr,
        { { "access_token", AccountTool::token() } });
}

int OutMoneyViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 3;
}

int OutMoneyViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    // Section 0 is the balance, section 1 holds name, card and bank, and section 2 is the amount.
    return section == 1 ? 3 : 1;
}

platform::TableViewCell* OutMoneyViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // One identifier per row: each row holds its own field.
    const QString identifier = QStringLiteral("walletcell-%1-%2").arg(indexPath.section).arg(indexPath.row);
    // A cell found again already holds its field and is returned untouched. The balance row
    // therefore keeps the text it was built with, even if setBalance is called later.
    auto* cell = tableView->dequeueReusableCell(identifier);
    if (cell)
        return cell;
    cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    const int w = platform::MainScreen::main().width();
    // Qt hides a widget when its parent changes, so without show() the adopted field would stay
    // invisible.
    const auto adopt = [cell](QWidget* field) {
        field->setParent(cell);
        field->show();
    };
    if (indexPath.section == 0) {
        cell->textLabel()->setText(QStringLiteral("账户余额"));
        setTextColor(cell->textLabel(), WalletStyle::kOrange);
        plainLabel(cell, QString::asprintf("%.2f元", m_balance), WalletStyle::kBalance, QRect(w - 190, 0, 160, 44))
            ->setObjectName(QStringLiteral("outMoneyBalance"));
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        cell->textLabel()->setText(QStringLiteral("姓名"));
        adopt(m_name);
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        cell->textLabel()->setText(QStringLiteral("卡号"));
        adopt(m_card);
    } else if (indexPath.section == 1) {
        plainLabel(cell, QStringLiteral("请选择银行"), WalletStyle::kBankChoice, QRect(15, 0, 120, 44));
        auto* sign = plainLabel(cell, QStringLiteral("﹀"), WalletStyle::kBankChoiceMark);
        sign->adjustSize();
        sign->move(w - 10 - sign->width(), 15);
        adopt(m_bank);
        layoutBank();
        // Created last, the button lies above the labels and covers the whole row, so a tap
        // anywhere on it opens the bank choice.
        auto* tap = new platform::Button(cell);
        tap->setAccessibleName(QStringLiteral("选择银行"));
        tap->setGeometry(0, 0, w, 44);
        connect(tap, &QAbstractButton::clicked, this, [this] { selectUnion(); });
    } else {
        cell->textLabel()->setText(QStringLiteral("金额"));
        adopt(m_money);
    }
    return cell;
}

int OutMoneyViewController::heightForHeaderInSection(platform::TableView*, int)
{
    return WalletStyle::kLeastHeader;
}

int OutMoneyViewController::heightForFooterInSection(platform::TableView*, int section)
{
    return section == 2 ? 20 : 10;
}

// Routes each answer by its tag. A failed bank list or card request leaves the form as it was and
// shows nothing, while a refused withdrawal shows the server's message.
void OutMoneyViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kBankListTag)) {
        if (status != 200)
            return;
        m_bankList.clear();
        for (const auto& bank : records_cast<BankModel>(dataList.value_or(RecordList())))
            if (bank)
                m_bankList << *bank;
        // When the card answer came first there was no list to find its bank in, so the name is
        // filled in now. A code missing from the list blanks the label, and checkForm then asks
        // for a bank.
        if (m_cardBankCode) {
            m_bank->setText(getBankNameWithBandCode(*m_cardBankCode).value_or(QString()));
            layoutBank();
        }
    } else if (tag == QLatin1String(kBankCardListTag)) {
        if (status != 200 || !result)
            return;
        // A missing or mistyped "data" gives an empty array, which ends the prefill. Only the
        // first card is used.
        const QJsonArray cards = result->value(QStringLiteral("data")).toArray();
        if (cards.isEmpty())
            return;
        const QJsonObject first = cards.first().toObject();
        m_name->setText(first.value(QStringLiteral("realname")).toString());
        m_card->setText(first.value(QStringLiteral("bank_card")).toString());
        // Kept even when the bank list has not arrived yet, so that the bank list branch can name
        // it later.
        m_cardBankCode = first.value(QStringLiteral("bank_code")).toString();
        m_bank->setText(getBankNameWithBandCode(*m_cardBankCode).value_or(QString()));
        layoutBank();
    } else if (tag == QLatin1String(kMentionTag)) {
        if (status == 200) {
            auto* alert = new platform::AlertView(
                QStringLiteral("提示"), QString::fromUtf8(kSubmittedText), this, QString(), { QStringLiteral("确定") });
            alert->setTag(kSubmittedAlertTag);
            alert->show();
            bindBankCard();
            platform::Services::notifications().post(MyWalletViewController::kMentionSuccess);
        } else if (status != 0) {
            showMbHudWithInfo(msg.value_or(QString()));
        }
    }
}

// Uses the copies taken when the withdrawal was confirmed, not the fields, so edits made while the
// request was running cannot bind a different card. Call it only after clickedButtonAtIndex has
// filled them.
void OutMoneyViewController::bindBankCard()
{
    post(kBindBankCardTag, endpoint::account::bindBankcard, nullptr,
        { { "access_token", AccountTool::token() }, { "name", QVariant(m_sentName) },
            { "bank_code", QVariant(m_sentBankCode) }, { "bank_card", QVariant(m_sentCard) } });
}

// With no banks loaded this asks for the list again instead of opening an empty picker. The answer
// does not open the picker, so the user has to tap once more.
void OutMoneyViewController::selectUnion()
{
    endEdit();
    if (!m_bankList.isEmpty())
        showPickViewWithBankList(m_bankList);
    else
        sendWithToken(kBankListTag, endpoint::bank::list);
}

// Works as a toggle: with a picker open, the call closes it and ignores the list.
void OutMoneyViewController::showPickViewWithBankList(const QList<BankModel>& list)
{
    if (m_pickView) {
        // deleteLater waits for the event loop, so the picker is hidden at once, and the pointer
        // is cleared by hand so that the next tap already opens a new one.
        m_pickView->deleteLater();
        m_pickView->hide();
        m_pickView = nullptr;
        return;
    }
    QStringList names;
    for (const BankModel& bank : list)
        names << bank.bank_name;
    m_pickView = new ListPickerView(names, this);
    m_pickView->setObjectName(QStringLiteral("bankPicker"));
    m_pickView->didConfirm = [this](const QString& value) { toobarDonBtnHaveClick(value); };
    m_pickView->placeAtBottom();
}

void OutMoneyViewController::toobarDonBtnHaveClick(const QString& resultString)
{
    // An empty pick keeps the bank chosen before.
    if (resultString.isEmpty())
        return;
    m_bank->setText(resultString);
    layoutBank();
}

// Must follow each change of the bank text, because the label is sized to its text and then placed
// by its right edge. On a screen 375 wide, a label of 80 goes to x = 270 and ends at 350, 25 short
// of the edge.
void OutMoneyViewController::layoutBank()
{
    if (!m_bank)
        return;
    m_bank->adjustSize();
    m_bank->move(platform::MainScreen::main().width() - 25 - m_bank->width(), 10);
    m_bank->resize(m_bank->width(), 24);
}

void OutMoneyViewController::endEdit()
{
    hideKeyBoard();
}

// The first bank with this name wins, and an unknown name gives a null string.
QString OutMoneyViewController::getBankCodeWithBankName(const QString& name) const
{
    for (const BankModel& bank : m_bankList)
        if (bank.bank_name == name)
            return bank.bank_code;
    return QString();
}

std::optional<QString> OutMoneyViewController::getBankNameWithBandCode(const QString& code) const
{
    for (const BankModel& bank : m_bankList)
        if (bank.bank_code == code)
            return bank.bank_name;
    return std::nullopt;
}

bool OutMoneyViewController::isDecimalPlacesTwo(const QString& amount)
{
    const qsizetype dot = amount.indexOf(u'.');
    // "12.345" has its dot at 2 and size 6, so 3 places are counted and the result is true;
    // "12.34" counts 2 and gives false. Without a dot it is false.
    return dot >= 0 && amount.size() - dot - 1 > 2;
}

// Stops at the first fault, in the order the rows are shown, so the user is told one thing at a
// time.
std::optional<QString> OutMoneyViewController::checkForm() const
{
    namespace d = out_money_detail;
    if (m_name->text().size() < 2)
        return QStringLiteral("姓名不完整");
    if (m_card->text().isEmpty())
        return QStringLiteral("请输入卡号");
    if (m_bank->text().isEmpty())
        return QStringLiteral("请选择银行");
    const QString amount = m_money->text();
    // The minimum is checked on the whole part: "9.99" reads as 9 and is refused.
    if (amount.isEmpty() || d::leadingNumber(amount, false) < 10)
        return QString::fromUtf8(d::kAmountTooSmall);
    // The maximum is checked with the decimals, otherwise "5000.01" would read as 5000 and pass.
    if (d::leadingNumber(amount, true) > 5000)
        return QStringLiteral("输入金额有误,必须小于5000元");
    if (isDecimalPlacesTwo(amount))
        return QStringLiteral("金额小数点后只支持2位");
    return std::nullopt;
}

// Sends nothing itself: it checks the form and asks, and the request goes out from
// clickedButtonAtIndex.
void OutMoneyViewController::outMoney()
{
    endEdit();
    if (const std::optional<QString> fault = checkForm()) {
        showMbHudWithInfo(*fault);
        return;
    }
    // The order of the titles matters, since clickedButtonAtIndex takes index 1 as the consent.
    auto* alert = new platform::AlertView(QString(), QString::fromUtf8(kConfirmText), this, QString(),
        { QStringLiteral("取消"), QStringLiteral("确认") });
    alert->setTag(kConfirmAlertTag);
    alert->show();
}

// Serves both alerts of the page and tells them apart by tag. The submitted alert leaves the page
// whichever button is pressed.
void OutMoneyViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex)
{
    if (alertView->tag() == kSubmittedAlertTag) {
        if (platform::NavigationController* nav = navigationController())
            nav->popViewController(true);
        return;
    }
    if (alertView->tag() != kConfirmAlertTag || buttonIndex != 1)
        return;
    // Copied before sending because bindBankCard needs these same values after the answer, when
    // the fields may have changed. The amount is sent as typed and needs no copy.
    m_sentName = m_name->text();
    m_sentBankCode = getBankCodeWithBankName(m_bank->text());
    m_sentCard = m_card->text();
    post(kMentionTag, endpoint::account::mention, nullptr,
        { { "access_token", AccountTool::token() }, { "realname", QVariant(m_sentName) },
            { "bank_code", QVariant(m_sentBankCode) }, { "bank_card", QVariant(m_sentCard) },
            { "money", QVariant(m_money->text()) } });
}
