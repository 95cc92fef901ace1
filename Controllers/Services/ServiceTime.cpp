/*
 * Fetches the weekly slot catalogue, lets the user tick slots on one page per weekday and saves
 * the ticked ids as a comma-joined text. The list answer is turned into tab titles with matching
 * slot texts and ids, the stored text of the record is read into the selection, and then the tabs
 * are built. Each weekday page holds a pointer to that same selection, so a tick on one day
 * changes the list that the save joins. The selection is filled before the tabs are built because
 * the check marks are drawn from it.
 */
#include "Controllers/Services/ServiceTime.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Network/Endpoints.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TableViewCell.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace service_time_detail {

// Height kept free above the tab page: the page starts at y = 64 and is 64 shorter than the view.
constexpr int kTopBars = 64;
constexpr int kCheckSide = 30;

} // namespace service_time_detail

// Drops a single leading comma, so ",3,5" gives "3" and "5", while ",,3" still gives an empty
// entry before "3". The empty check matters because splitting an empty text would yield one empty
// entry instead of none.
QStringList ServiceTimes::read(const QString& times)
{
    const QString text = times.startsWith(u',') ? times.mid(1) : times;
    return text.isEmpty() ? QStringList() : text.split(u',');
}

QString ServiceTimes::join(const QStringList& ids)
{
    return ids.join(u',');
}

DayTime::DayTime(int identify, QWidget* parent)
    : platform::ViewController(parent)
    , m_identify(identify)
{
}

// Texts and ids are parallel lists: row n shows text n and toggles id n. When called before the
// view is loaded there is no table yet, and viewDidLoad does the first reload.
void DayTime::setSlots(const QStringList& texts, const QList<qint64>& ids, std::shared_ptr<QStringList> selection)
{
    m_texts = texts;
    m_ids = ids;
    m_selection = std::move(selection);
    if (m_table)
        m_table->reloadData();
}

void DayTime::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, view());
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setBackgroundColor(Palette::kBackground);
    // The page is laid out by the slide view later; the screen's width is known now.
    const int w = platform::MainScreen::main().width();
    auto* footer = new QWidget;
    footer->resize(w, kFooterHeight);
    const QFont font = AppStyle::systemFont(15);
    // Room for two lines of text plus 4 pixels, capped at the footer's own height of 80.
    plainLabel(footer, QString::fromUtf8(kFooterText), ServicesStyle::kServiceTime,
        QRect(10, 0, w - 20, std::min(kFooterHeight, 2 * QFontMetrics(font).lineSpacing() + 4)));
    m_table->setTableFooterView(footer);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->reloadData();
}

// Compares as numbers, so an entry "07" matches id 7. A text that is no number converts to 0, and
// the ok flag keeps it from matching id 0.
bool DayTime::isChosen(qint64 id) const
{
    if (!m_selection)
        return false;
    for (const QString& entry : *m_selection) {
        bool ok = false;
        if (entry.toLongLong(&ok) == id && ok)
            return true;
    }
    return false;
}

// Finds the button by the object name given in cellForRowAtIndexPath; the two names must stay
// equal.
platform::Button* DayTime::checkButton(int row) const
{
    if (!m_table)
        return nullptr;
    platform::TableViewCell* cell = m_table->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0));
    return cell ? cell->findChild<platform::Button*>(QStringLiteral("check")) : nullptr;
}

// Toggles the id in the shared list and updates the button in place, without reloading the table.
// Unticking removes every entry equal to the id, duplicates included; ticking appends at the end,
// so with "3,5" stored, unticking 3 and ticking it again gives "5,3".
void DayTime::checkClick(platform::Button* button)
{
    if (!button || !m_selection)
        return;
    const qint64 id = button->property("week_id").toLongLong();
    if (isChosen(id)) {
        m_selection->removeIf([id](const QString& entry) {
            bool ok = false;
            return entry.toLongLong(&ok) == id && ok;
        });
        button->setImage(platform::imageNamed(QStringLiteral("check")));
        button->setAccessibleDescription(QStringLiteral("check"));
    } else {
        m_selection->push_back(QString::number(id));
        button->setImage(platform::imageNamed(QStringLiteral("checked")));
        button->setAccessibleDescription(QStringLiteral("checked"));
    }
}

int DayTime::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_texts.size());
}

platform::TableViewCell* DayTime::cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // A new cell is built on each call, and its mark comes from the selection rather than from an
    // earlier cell, so a row built again shows its current state.
    auto* cell = new platform::TableViewCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    const int row = indexPath.row;
    cell->textLabel()->setText(m_texts.value(row));
    const qint64 id = m_ids.value(row);
    auto* check = new platform::Button(cell->contentView());
    check->setObjectName(QStringLiteral("check"));
    check->setAccessibleName(m_texts.value(row));
    // The id travels with the button, so checkClick needs no row number.
    check->setProperty("week_id", id);
    const QString image = isChosen(id) ? QStringLiteral("checked") : QStringLiteral("check");
    check->setImage(platform::imageNamed(image));
    check->setAccessibleDescription(image);
    // Leaves 10 pixels at the right edge (40 - 30) and centres the button in the row: 7 + 30 + 7 =
    // 44.
    check->setGeometry(
        platform::MainScreen::main().width() - 40, 7, service_time_detail::kCheckSide, service_time_detail::kCheckSide);
    connect(check, &QAbstractButton::clicked, this, [this, check] { checkClick(check); });
    return cell;
}

int DayTime::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int DayTime::heightForHeaderInSection(platform::TableView*, int)
{
    return 1;
}

bool DayTime::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return false;
}

ServiceTime::ServiceTime(QWidget* parent)
    : ServiceFieldEditor(parent)
    , m_selection(std::make_shared<QStringList>())
{
}

// Whole numbers 1 to 7 become day names, 1 being the first. Other numbers are shown as they are,
// such as "8" or "2.5"; a string is used unchanged, and a missing value gives "0".
QString ServiceTime::tabTitle(const QJsonValue& weeks)
{
    static const char* const names[] = { "周一", "周二", "周三", "周四", "周五", "周六", "周日" };
    const qint64 day = weeks.toInteger(-1);
    if (weeks.isDouble() && day >= 1 && day <= 7)
        return QString::fromUtf8(names[day - 1]);
    return weeks.isString() ? weeks.toString() : QString::number(weeks.toDouble());
}

void ServiceTime::viewDidLoad()
{
    ServiceFieldEditor::viewDidLoad();
    post(kListTag, endpoint::times::list, nullptr, RequestParams {});
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
}

void ServiceTime::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kSaveTag)) {
        finishSave(response, status, { QStringLiteral("times") });
        return;
    }
    if (tag != QLatin1String(kListTag))
        return;
    if (status != 200 || !result) {
        showMbHudWithInfo(kSlowText);
        return;
    }
    // Titles, texts and ids grow together, one entry per day, so a tab index addresses the same
    // day in all three.
    for (const QJsonValue& v : result->value(QStringLiteral("data")).toArray()) {
        const QJsonObject day = v.toObject();
        m_titles << tabTitle(day.value(QStringLiteral("weeks")));
        QStringList texts;
        QList<qint64> ids;
        for (const QJsonValue& slot : day.value(QStringLiteral("list")).toArray()) {
            texts << slot.toObject().value(QStringLiteral("descriptions")).toString();
            ids << slot.toObject().value(QStringLiteral("week_id")).toInteger();
        }
        m_texts << texts;
        m_ids << ids;
    }
    // The list behind the pointer is assigned, not the pointer, so holders of the selection see
    // the same list. Without a record it starts empty.
    const BaseInfoPtr record = docServiceModel();
    *m_selection = ServiceTimes::read(record ? field(*record, "times").toString() : QString());
    initTabSelectView();
    // Added only after a good list answer, so the button cannot send a selection that has not been
    // read yet.
    m_saveButton = setNaviBarButtonItemImage(
        QString(), 0, 0, 44, 44, QStringLiteral("保存"), [this] { saveInfo(); }, QStringLiteral("right"),
        Palette::kWhite);
}

void ServiceTime::initTabSelectView()
{
    using namespace service_time_detail;
    const int w = platform::MainScreen::main().width();
    auto* page = new QWidget(view());
    page->setGeometry(0, kTopBars, w, view()->height() - kTopBars);
    fillBackground(page, Palette::kBackground);
    page->show();
    m_slideView = new platform::SlideTabView(page);
    m_slideView->setGeometry(page->rect());
    m_slideView->setTitleColor(Palette::kQuietGrey);
    m_slideView->setSelectedTitleColor(Palette::kTabGreen);
    m_slideView->setTrackColor(Palette::kTabGreen);
    m_slideView->setTitleFontSize(17);
    // The base controller and data source are set before buildTabs.
    m_slideView->setBaseViewController(this);
    m_slideView->setDataSource(this);
    m_slideView->show();
    m_slideView->buildTabs(m_titles, 0);
    if (QWidget* bar = m_slideView->tabBar())
        fillBackground(bar, Palette::kWhite);
    auto* line = new QWidget(page);
    line->setGeometry(0, platform::SlideTabView::kBarHeight, w, 1);
    fillBackground(line, ServicesStyle::kLineGrey);
    line->show();
    // Raised so the slide view, its sibling on the page, does not cover the line.
    line->raise();
}

int ServiceTime::numberOfTabs(platform::SlideTabView*)
{
    return int(m_titles.size());
}

platform::ViewController* ServiceTime::controllerAtIndex(platform::SlideTabView*, int index)
{
    auto* day = new DayTime(index);
    // Passes the shared selection itself, not a copy; a copy would keep this day's ticks out of
    // the save. An index out of range gives a page without rows.
    day->setSlots(m_texts.value(index), m_ids.value(index), m_selection);
    return day;
}

void ServiceTime::saveInfo()
{
    // Joined once and captured by value, so ticks made after this point do not alter the text
    // being sent.
    const QString times = ServiceTimes::join(*m_selection);
    sendSave(QString::fromLatin1(kSaveTag), ServiceEditRequest::Sender::ServiceTime,
        [times](BaseInfo& copy) { setField(copy, "times", times); });
}
