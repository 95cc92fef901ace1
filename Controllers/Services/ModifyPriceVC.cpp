/*
 * Lets the user edit a service's price and its charging unit, with a second small screen for
 * typing a unit of one's own. The price screen fills its field and unit label from the service
 * record; a tap on the unit row opens a panel with the preset units, whose last row opens the
 * custom screen instead. Either way the choice is only written into the unit label, and saving
 * reads the field and the label back and sends them. The label is thus the one place where the
 * chosen unit is held until the save.
 */
#include "Controllers/Services/ModifyPriceVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace modify_price_detail {

constexpr int kTopBars = 64;
constexpr int kRowHeight = 44;

QWidget* hairlineAt(QWidget* parent, int y, int width)
{
    auto* line = new QWidget(parent);
    line->setGeometry(0, y, width, 1);
    fillBackground(line, ServicesStyle::kLineGrey);
    return line;
}

// Grows-only length limit: a change that shortens an over-long text is let through.
bool modifyPriceFits(int current, int length, const QString& replacement, int limit)
{
    // With a limit of 6, adding 1 character to 6 gives 7 and is refused. Deleting 1 from an
    // existing text of 9 gives 8, which is still over the limit but passes, so an over-long value
    // can be shortened step by step.
    const int newLength = current + int(replacement.size()) - length;
    return newLength <= current || newLength <= limit;
}

} // namespace modify_price_detail

ModifyPriceVC::ModifyPriceVC(QWidget* parent)
    : ServiceFieldEditor(parent)
{
}

// The veil and panel have to be removed here because their parent is the window, which outlives
// this screen. Their buttons are connected with this screen as context, so those connections end
// with it even if deleteLater takes effect afterwards.
ModifyPriceVC::~ModifyPriceVC()
{
    // The panel lives on the window, not in this screen.
    if (m_dim)
        m_dim->deleteLater();
    if (m_panel)
        m_panel->deleteLater();
}

// The custom entry must stay last: buildPanel colours the last row differently and didSelectUnit
// treats it as the way to the custom screen. The list is built once, so the returned reference
// stays valid.
const QStringList& ModifyPriceVC::units()
{
    static const QStringList list { QStringLiteral("每次"), QStringLiteral("每分钟"), QStringLiteral("每30分钟"),
        QStringLiteral("每小时"), QStringLiteral("每天"), QStringLiteral("每周"), QStringLiteral("每两周"),
        QStringLiteral("每月"), QStringLiteral("每年"), QString::fromUtf8(kCustomUnit) };
    return list;
}

void ModifyPriceVC::viewDidLoad()
{
    ServiceFieldEditor::viewDidLoad();
    setCustomLabP(QString::fromUtf8(kTitle));
    hideKeyboardByTapGesture();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 44, 44, QStringLiteral("保存"), [this] { saveInfo(); }, QStringLiteral("right"),
        Palette::kWhite);
    backBtn();
    initFristView();
}

void ModifyPriceVC::initFristView()
{
    using namespace modify_price_detail;
    const int w = platform::MainScreen::main().width();
    auto* block = new QWidget(view());
    // Two rows of 44 plus 1 for the closing line make 89, with hairlines at 0, 44 and 88. The row
    // contents start one pixel lower so that they do not cover the lines.
    block->setGeometry(0, kTopBars + 10, w, 2 * kRowHeight + 1);
    fillBackground(block, Palette::kWhite);
    for (const int y : { 0, kRowHeight, 2 * kRowHeight })
        hairlineAt(block, y, w);
    const LabelStyle title { .fontSize = 17, .color = ServicesStyle::kTitleColor };
    plainLabel(block, QStringLiteral("价格"), title, QRect(10, 1, 80, kRowHeight - 1));
    m_priceField = new LoginTextField(block);
    m_priceField->setGeometry(w - 30 - 80, 1, 80, kRowHeight - 1);
    m_priceField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_priceField->setClearButtonEnabled(false);
    m_priceField->setAccessibleName(QStringLiteral("价格"));
    m_priceField->setPlaceholderText(QStringLiteral("输入金额"));
    m_priceField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_priceField->setProperty("tag", kPriceFieldTag);
    const BaseInfoPtr record = docServiceModel();
    // The stored price is shown as a whole number, and a missing value as 0. Without a record the
    // field stays empty and its placeholder shows.
    if (record)
        m_priceField->setText(QString::number(field(*record, "price").toLongLong()));
    m_priceField->setShouldChangeCharacters([this](LoginTextField*, int location, int length, const QString& text) {
        return shouldChangeCharacters(location, length, text);
    });

    plainLabel(block, QStringLiteral("频率单位"), title, QRect(10, kRowHeight + 1, 80, kRowHeight - 1));
    const QString unit = record ? field(*record, "unit").toString() : QString();
    // The "not set" text is only for display; saveInfo turns it back into an empty unit.
    m_unitLabel = plainLabel(block, unit.isEmpty() ? QString::fromUtf8(kNotSet) : unit, ServicesStyle::kPriceUnit,
        QRect(100, kRowHeight + 1, w - 130, kRowHeight - 1));
    imageView(block, QStringLiteral("right"), QRect(w - 30, kRowHeight + 12, 20, 20));
    // Created after the label and the arrow, so it lies on top of them and the whole row takes the
    // tap.
    m_unitButton = new platform::Button(block);
    m_unitButton->setGeometry(0, kRowHeight + 1, w, kRowHeight - 1);
    m_unitButton->setAccessibleName(QStringLiteral("频率单位"));
    connect(m_unitButton, &QAbstractButton::clicked, this, [this] { bigBtnClick(); });
}

// Builds the veil and the panel once, hidden, with the window's size at that moment. Without a
// window it leaves both unset, which the caller has to check.
void ModifyPriceVC::buildPanel()
{
    using namespace modify_price_detail;
    QWidget* window = platform::OverlayHost::window();
    if (!window)
        return;
    const int w = window->width();
    const int h = window->height();
    m_dim = new QWidget(window);
    m_dim->setGeometry(0, 0, w, h);
    m_dim->setAttribute(Qt::WA_StyledBackground, true);
    m_dim->setStyleSheet(ServicesStyle::priceVeilSheet());
    m_dim->hide();

    m_panel = new QWidget(window);
    // In a window of 375 by 667 the panel is 355 by 577 at (10, 50), leaving 10 at each side and
    // 40 below.
    m_panel->setGeometry(10, 50, w - 20, h - 90);
    fillBackground(m_panel, Palette::kPanelGrey);
    auto* bar = new QWidget(m_panel);
    bar->setGeometry(0, 0, m_panel->width(), kRowHeight);
    fillBackground(bar, Palette::kGreen);
    plainLabel(bar, QString::fromUtf8(kPanelTitle), ServicesStyle::kPanelTitle,
        QRect(0, 0, m_panel->width() - 40, kRowHeight));
    auto* close = imageButton(bar, QStringLiteral("delete@3x"), QStringLiteral("关闭"),
        QRect(m_panel->width() - 40, (kRowHeight - 30) / 2, 30, 30));
    connect(close, &QAbstractButton::clicked, this, [this] { removeViewTap(); });

    // The ten rows scroll when the window is too short for them.
    auto* scroll = new QScrollArea(m_panel);
    scroll->setGeometry(0, kRowHeight, m_panel->width(), m_panel->height() - kRowHeight);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent yet; setWidget below hands it to the scroll area, which then owns it.
    auto* list = new QWidget;
    fillBackground(list, Palette::kPanelGrey);
    const int rowWidth = m_panel->width();
    // 10 above the rows plus 10 rows of 44 makes 450. The size is fixed because no layout would
    // otherwise give the list its height for scrolling.
    list->setFixedSize(rowWidth, 10 + int(units().size()) * kRowHeight);
    for (int i = 0; i < units().size(); ++i) {
        const bool custom = i == units().size() - 1;
        // Each button is one pixel lower than its 44 pixel slot, so the grey behind shows through
        // as a separator.
        platform::Button* row = textButton(list, units().at(i),
            ButtonStyle { .fontSize = 17,
                .titleColor = custom ? Palette::kGreen : ServicesStyle::kTitleColor,
                .background = Palette::kWhite,
                .pressedBackground = Palette::kSelectedGrey,
                .alignment = platform::Button::Alignment::Left },
            QRect(0, 10 + i * kRowHeight, rowWidth, kRowHeight - 1));
        row->setContentEdgeInsets(QMargins(15, 0, 0, 0));
        // The name is what unitRows searches for, and it keeps the close button out of the result.
        row->setObjectName(QStringLiteral("unitRow"));
        // The index is captured by value, as the loop variable is gone by the time of the click.
        connect(row, &QAbstractButton::clicked, this, [this, i] { didSelectUnit(i); });
    }
    scroll->setWidget(list);
    m_panel->hide();
}

// Empty until the panel has been built by the first tap on the unit row.
QList<platform::Button*> ModifyPriceVC::unitRows() const
{
    return m_panel ? m_panel->findChildren<platform::Button*>(QStringLiteral("unitRow")) : QList<platform::Button*> {};
}

void ModifyPriceVC::bigBtnClick()
{
    hideKeyBoard();
    // Built on the first tap and reused afterwards. The second check is needed because building
    // fails without a window.
    if (!m_panel)
        buildPanel();
    if (!m_panel)
        return;
    // The veil is raised first and the panel second, so the panel ends up above it and both above
    // the screen.
    m_dim->show();
    m_dim->raise();
    m_panel->show();
    m_panel->raise();
}

// Hides the two and keeps them, so the next tap on the unit row shows them again without building.
void ModifyPriceVC::removeViewTap()
{
    if (m_dim)
        m_dim->hide();
    if (m_panel)
        m_panel->hide();
}

// A preset unit goes straight into the label and closes the panel. Nothing is sent until the user
// saves.
void ModifyPriceVC::didSelectUnit(int row)
{
    if (row < 0 || row >= units().size())
        return;
    if (row < units().size() - 1) {
        if (m_unitLabel)
            m_unitLabel->setText(units().at(row));
        removeViewTap();
        return;
    }
    auto* custom = new CustomUnitVC;
    // A guarded pointer, because the block is held by the custom screen and may be called after
    // this screen and its label are gone.
    QPointer<QLabel> label = m_unitLabel;
    custom->setMyBlock([label](const QString& text) {
        if (label)
            label->setText(text);
    });
    if (auto* nav = navigationController())
        nav->pushViewController(custom, true);
    // The panel lies on the window, so it would cover the pushed screen if it stayed open.
    removeViewTap();
}

// One wrong character refuses the whole change: pasting "12a" inserts nothing and shows the
// message. A line break passes the digit check but still counts towards the length. A deletion has
// an empty replacement and passes both checks. Text that is too long is refused without a message,
// unlike in CustomUnitVC.
bool ModifyPriceVC::shouldChangeCharacters(int, int length, const QString& replacement)
{
    for (const QChar c : replacement)
        if ((c < u'0' || c > u'9') && c != u'\n') {
            showMbHudWithInfo(kDigitsOnlyText);
            return false;
        }
    return modify_price_detail::modifyPriceFits(
        m_priceField ? int(m_priceField->text().size()) : 0, length, replacement, kPriceLength);
}

void ModifyPriceVC::saveInfo()
{
    hideKeyBoard();
    const QString price = m_priceField ? m_priceField->text() : QString();
    const QString shown = m_unitLabel ? m_unitLabel->text() : QString();
    const QString unit = shown == QString::fromUtf8(kNotSet) ? QString() : shown;
    // The two values travel separately: the unit is written into the record's copy, the price into
    // the request parameters. Both are captured by value, so the callbacks do not depend on the
    // widgets. A unit that was never set becomes an empty string, not a null one.
    sendSave(
        QString::fromLatin1(kSaveTag), ServiceEditRequest::Sender::PriceAndUnit,
        [unit](BaseInfo& copy) { setField(copy, "unit", unit.isNull() ? QStringLiteral("") : unit); },
        // The price goes as typed, an empty one empty.
        [price](RequestParams& params) { params.set(QStringLiteral("price"), price.isNull() ? QString("") : price); });
}

void ModifyPriceVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Replies with another tag are ignored here. The list names the two fields this screen edits.
    if (tag == QLatin1String(kSaveTag))
        finishSave(response, status, { QStringLiteral("price"), QStringLiteral("unit") });
}

CustomUnitVC::CustomUnitVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void CustomUnitVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { saveInfo(); }, QStringLiteral("right"),
        Palette::kWhite);
    const int w = platform::MainScreen::main().width();
    auto* row = new QWidget(view());
    row->setGeometry(0, modify_price_detail::kTopBars + 10, w, modify_price_detail::kRowHeight);
    fillBackground(row, Palette::kWhite);
    modify_price_detail::hairlineAt(row, 0, w);
    modify_price_detail::hairlineAt(row, modify_price_detail::kRowHeight - 1, w);
    m_field = new LoginTextField(row);
    m_field->setGeometry(10, 0, w - 20, modify_price_detail::kRowHeight);
    // The checks below count against kUnitLength; any characters are allowed, since a unit is free
    // text.
    m_field->setProperty("tag", kFieldTag);
    m_field->setAccessibleName(QString::fromUtf8(kPlaceholder));
    m_field->setPlaceholderText(QString::fromUtf8(kPlaceholder));
    m_field->setShouldChangeCharacters([this](LoginTextField*, int location, int length, const QString& text) {
        return shouldChangeCharacters(location, length, text);
    });
}

// The position is not needed, because only the resulting length counts. Refusals are explained to
// the user here.
bool CustomUnitVC::shouldChangeCharacters(int, int length, const QString& replacement)
{
    if (modify_price_detail::modifyPriceFits(
            m_field ? int(m_field->text().size()) : 0, length, replacement, kUnitLength))
        return true;
    showMbHudWithInfo(kTooLongText);
    return false;
}

// Hands the text over before leaving the screen. This saves nothing by itself: the text lands in
// the price screen's unit label and is sent by that screen's own save. An empty field is passed on
// too and clears the label, which is then saved as an empty unit.
void CustomUnitVC::saveInfo()
{
    if (m_myBlock)
        m_myBlock(m_field ? m_field->text() : QString());
    if (auto* nav = navigationController())
        nav->popViewController(true);
}
