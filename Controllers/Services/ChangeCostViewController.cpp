/*
 * Edits one value of a service record, its name or its price. viewDidLoad picks the mode from the
 * record's service_id, and the mode then decides how the field is built, which input may stay and
 * what saveInfo writes. In list mode the prices come by a separate request, and a tap on the field
 * opens a wheel whose choice is put into the field. Saving hands sendSave a function that changes
 * a copy of the record, and the answer ends in finishSave.
 */
#include "Controllers/Services/ChangeCostViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <QEvent>
#include <QJsonArray>
#include <QRegularExpression>

namespace change_cost_detail {

constexpr int kTopBars = 64;
constexpr int kRowHeight = 44;

} // namespace change_cost_detail

ChangeCostViewController::ChangeCostViewController(QWidget* parent)
    : ServiceFieldEditor(parent)
{
}

ChangeCostViewController::Mode ChangeCostViewController::modeFor(qint64 serviceKind)
{
    if (serviceKind == 0)
        return Mode::Name;
    if (serviceKind == 3 || serviceKind == 7)
        return Mode::ListPrice;
    return Mode::Price;
}

// Reads optional blanks, an optional sign and the digits after it, and ignores the rest: "12.5"
// gives 12, " +7" gives 7, "abc" gives 0. Digits too many for 64 bits also give 0, since the
// conversion then reports failure.
qint64 ChangeCostViewController::wholeNumber(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    return ok ? value : 0;
}

void ChangeCostViewController::viewDidLoad()
{
    ServiceFieldEditor::viewDidLoad();
    const BaseInfoPtr record = docServiceModel();
    // The title and initUI depend on the mode, so it is settled first. Without a record the kind
    // is -1, which falls through to a typed price.
    m_mode = modeFor(record ? field(*record, "service_id").toLongLong() : -1);
    setCustomLabP(QString::fromUtf8(m_mode == Mode::Name ? kNameTitle : kPriceTitle));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 44, 44, QStringLiteral("保存"), [this] { saveInfo(); }, QStringLiteral("right"),
        Palette::kWhite);
    backBtn();
    initUI();
    hideKeyboardByTapGesture();
    if (m_mode == Mode::ListPrice)
        requestPriceList();
}

void ChangeCostViewController::initUI()
{
    using namespace change_cost_detail;
    const int w = platform::MainScreen::main().width();
    auto* row = new QWidget(view());
    // The row starts 10 below the top bars, at y 74; its border lines lie at y 0 and 43 inside it.
    row->setGeometry(0, kTopBars + 10, w, kRowHeight);
    fillBackground(row, Palette::kWhite);
    for (const int y : { 0, kRowHeight - 1 }) {
        auto* line = new QWidget(row);
        line->setGeometry(0, y, w, 1);
        fillBackground(line, ServicesStyle::kLineGrey);
    }
    m_field = new LoginTextField(row);
    m_field->setGeometry(10, 0, w - 80, kRowHeight);
    m_field->setShouldChangeCharacters([this](LoginTextField*, int location, int length, const QString& replacement) {
        return shouldChangeCharacters(location, length, replacement);
    });
    const BaseInfoPtr record = docServiceModel();
    if (m_mode == Mode::Name) {
        m_field->setClearButtonEnabled(false);
        m_field->setAccessibleName(QString::fromUtf8(kNamePlaceholder));
        m_field->setPlaceholderText(QString::fromUtf8(kNamePlaceholder));
        m_field->setText(record ? field(*record, "service_name").toString() : QString());
        // Name mode stops here, so m_unitLabel stays null in it.
        return;
    }
    m_field->setAccessibleName(QStringLiteral("价格"));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setText(QString::number(record ? field(*record, "price").toLongLong() : 0));
    m_unitLabel
        = plainLabel(row, QString::fromUtf8(kUnitText), ServicesStyle::kUnitValue, QRect(w - 60, 0, 50, kRowHeight));
    if (m_mode == Mode::ListPrice) {
        // The price comes only from the server's list: the field never takes the keyboard.
        m_field->setReadOnly(true);
        m_field->setFocusPolicy(Qt::NoFocus);
        m_field->setClearButtonEnabled(false);
        // A read-only field without focus still receives mouse events; the filter turns them into
        // opening the wheel.
        m_field->installEventFilter(this);
    }
}

bool ChangeCostViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::MouseButtonRelease) {
        openPriceList();
        // Returning true ends the event here, so the field itself does not see the release.
        return true;
    }
    return ServiceFieldEditor::eventFilter(watched, event);
}

bool ChangeCostViewController::shouldChangeCharacters(int, int length, const QString& replacement)
{
    const int current = m_field ? int(m_field->text().size()) : 0;
    // The replaced range goes out and the replacement comes in: 8 digits with 2 replaced by 1 make
    // 8 + 1 - 2 = 7. One more digit typed after 8 makes 9, which is over the price limit and
    // refused.
    const int newLength = current + int(replacement.size()) - length;
    // Only a change that makes the text longer is held to the limit, so an over-long text that came
    // with the record can still be shortened.
    const bool grows = newLength > current;
    if (m_mode == Mode::Name)
        return !grows || newLength <= kNameLength;
    // Digits are checked before length, so a letter is refused even when the change shortens the
    // text. A deletion has an empty replacement and passes the loop; a line break is let through
    // as well.
    for (const QChar c : replacement)
        if ((c < u'0' || c > u'9') && c != u'\n') {
            showMbHudWithInfo(kDigitsOnlyText);
            return false;
        }
    return !grows || newLength <= kPriceLength;
}

void ChangeCostViewController::requestPriceList()
{
    const BaseInfoPtr record = docServiceModel();
    postWithDicAndNoHud(kPriceTag, endpoint::doctor::setPrice, nullptr,
        valueKeys(AccountTool::token(), "access_token", record ? field(*record, "doctor_id") : QVariant(qint64(0)),
            "doctor_id"));
}

void ChangeCostViewController::openPriceList()
{
    // Until prices have arrived, a tap does nothing.
    if (m_mode != Mode::ListPrice || m_priceArray.isEmpty())
        return;
    // An earlier wheel is disposed of first, so that m_picker refers to the latest one.
    if (m_picker)
        m_picker->deleteLater();
    m_picker = new ListPickerView(m_priceArray, view());
    m_picker->didConfirm = [this](const QString& value) {
        if (m_field)
            m_field->setText(value);
    };
    m_picker->placeAtBottom();
}

void ChangeCostViewController::saveInfo()
{
    hideKeyBoard();
    if (!m_field)
        return;
    const QString text = m_field->text();
    if (m_mode == Mode::Name) {
        // The text is captured by value, so the change does not depend on the field once it has
        // been handed over.
        sendSave(QString::fromLatin1(kSaveTag), ServiceEditRequest::Sender::PriceAndName,
            [text](BaseInfo& copy) { setField(copy, "service_name", text); });
        return;
    }
    const qint64 price = wholeNumber(text);
    // The filter keeps a minus from being typed, but a price loaded from the record can be
    // negative.
    if (price < 0) {
        showMbHudWithInfo(kNegativeText);
        return;
    }
    sendSave(QString::fromLatin1(kSaveTag), ServiceEditRequest::Sender::PriceAndName,
        [price](BaseInfo& copy) { setField(copy, "price", price); });
}

void ChangeCostViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kPriceTag)) {
        // A failed answer keeps the price list as it was.
        if (status != 200 || !result)
            return;
        QStringList prices;
        for (const QJsonValue& v :
            result->value(QStringLiteral("data")).toObject().value(QStringLiteral("price")).toArray()) {
            // Numbers become text without needless zeros: 50 gives "50" and 99.5 gives "99.5".
            // Entries that are neither number nor text are left out.
            if (v.isDouble())
                prices << QString::number(v.toDouble(), 'g', 16);
            else if (v.isString())
                prices << v.toString();
        }
        m_priceArray = prices;
        return;
    }
    // Both modes save under one tag, so both field names are passed on whichever was edited.
    if (tag == QLatin1String(kSaveTag))
        finishSave(response, status, { QStringLiteral("price"), QStringLiteral("service_name") });
}
