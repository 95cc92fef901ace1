/*
 * Lets a doctor choose weekly online time slots, one tab per weekday. The ids already chosen come
 * from the service, the full list of slots from a local JSON file; readSlots joins the two into
 * one list per day, and only then are the tabs and the save button built. The tab pages receive
 * the slots as shared pointers, and saving collects the selected ids from those same lists. A
 * successful save closes the page after a short delay.
 */
#include "Controllers/Profile/QRVOnlineStateTimeVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/QRVSelectTimeTableVC.h"
#include "Controllers/Profile/QRVTipView.h"
#include "Controllers/Utils/Builder.h"
#include "Models/Base/JsonNumber.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>

namespace qrv_online_time_detail {

// Taken from the tab view itself, so the hairline and the corner label stay aligned with its bar.
constexpr int kBarHeight = platform::SlideTabView::kBarHeight;

} // namespace qrv_online_time_detail

QRVOnlineStateTimeVC::QRVOnlineStateTimeVC(QWidget* parent)
    : BaseViewController(parent)
{
}

// Returns nullopt when the file cannot be opened or is not a JSON array, which the caller must
// tell apart from a valid file without slots.
std::optional<QList<QList<std::shared_ptr<OnlineStateModel>>>> QRVOnlineStateTimeVC::readSlots(
    const QString& path, const QJsonArray& chosen)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    // Entries that are not numbers are skipped, so they select nothing.
    QList<qint64> ids;
    for (const QJsonValue& v : chosen)
        if (JsonNumber::numberOf(v))
            ids.push_back(JsonNumber::integerOf<qint64>(v));
    // Created with an entry for every weekday, so a day without slots is an empty list and
    // indexing by weekday stays in range.
    QList<QList<std::shared_ptr<OnlineStateModel>>> days(kWeekdays);
    for (const BaseInfoPtr& record : BaseInfo::getListByJSONModel(doc.array(), RecordClass::of<OnlineStateModel>())) {
        auto slot = record_cast<OnlineStateModel>(record);
        // Weekdays count from 1 and the list from 0: a slot with weeks 3 goes to days[2]. A value
        // outside the range would index past the list, so that slot is left out.
        if (!slot || slot->weeks < 1 || slot->weeks > kWeekdays)
            continue;
        // Set for selected and unselected slots alike, so the service's choice replaces whatever
        // the file says.
        slot->is_select = ids.contains(slot->id);
        days[slot->weeks - 1].push_back(slot);
    }
    return days;
}

// Joins the ids by day, then in file order: slot 4 on the first day and slot 9 on the third give
// "4,9". With nothing selected the result is empty.
QString QRVOnlineStateTimeVC::chosenIds(const QList<QList<std::shared_ptr<OnlineStateModel>>>& days)
{
    QStringList ids;
    for (const QList<std::shared_ptr<OnlineStateModel>>& day : days)
        for (const std::shared_ptr<OnlineStateModel>& slot : day)
            if (slot && slot->is_select)
                ids << QString::number(slot->id);
    return ids.join(u',');
}

void QRVOnlineStateTimeVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    platform::Services::statusHud().showLoading(QString(), platform::StatusHud::Mask::Black);
    getWithNoHud(kLoadTag, endpoint::imtime::imtime, nullptr, valueKeys(AccountTool::token(), "access_token"));
}

void QRVOnlineStateTimeVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kLoadTag)) {
        // Dismissed before the status is checked, so that a failed load does not leave the black
        // mask over the page.
        platform::Services::statusHud().dismiss();
        if (status != 200 || !result)
            return;
        // A missing or mistyped key turns into an empty array in Qt's JSON classes, so the slots
        // then appear with none selected.
        m_netDataList = result->value(QStringLiteral("data")).toObject().value(QStringLiteral("time_id")).toArray();
        if (loadJsonData())
            setUp();
        return;
    }
    if (tag != QLatin1String(kSaveTag))
        return;
    // Only success closes the page; after a failure it stays open with the choices still in
    // m_dataList.
    if (status == 200) {
        platform::Services::statusHud().showSuccess(QString::fromUtf8(kDoneText));
        popAfter(kCloseDelayMs);
    } else if (msg && !msg->isEmpty()) {
        showMbHudWithInfo(*msg);
    }
}

bool QRVOnlineStateTimeVC::loadJsonData()
{
    // Read into a local first, so a failed read leaves m_dataList untouched.
    std::optional<QList<QList<std::shared_ptr<OnlineStateModel>>>> days = readSlots(m_slotFile, m_netDataList);
    if (!days)
        return false;
    m_dataList = std::move(*days);
    return true;
}

// "保存" comes only with the slots: before they are loaded it would clear the doctor's online times.
void QRVOnlineStateTimeVC::setUp()
{
    addSubViews();
    m_saveButton = setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { saveInfo(); }, QStringLiteral("right"),
        Palette::kWhite);
}

void QRVOnlineStateTimeVC::addSubViews()
{
    namespace d = qrv_online_time_detail;
    const int w = platform::MainScreen::main().width();
    m_tipView = QRVTipView::tipWithTitle(QString::fromUtf8(kTip), view());
    m_tipView->move(0, 0);
    // Qt does not show a child added to an already visible parent by itself, hence the show()
    // calls on the views built here after the load.
    m_tipView->show();
    const int top = m_tipView->height();
    initTabSelectView(top);
    m_itemLine = new QWidget(view());
    m_itemLine->setGeometry(0, top + d::kBarHeight, w, 1);
    fillBackground(m_itemLine, Palette::kHairline);
    m_itemLine->show();
    // Over the empty first tab, which it keeps from being chosen; it heads the part-of-day column.
    m_constTimeLab = plainLabel(
        view(), QStringLiteral("时段"), { .alignment = Qt::AlignCenter }, QRect(0, top, kTabWidth, d::kBarHeight));
    fillBackground(m_constTimeLab, Palette::kWhite);
    m_constTimeLab->show();
}

void QRVOnlineStateTimeVC::initTabSelectView(int top)
{
    namespace d = qrv_online_time_detail;
    // The empty first title shifts the days by one, so tab 1 is Monday and tab 7 is Sunday,
    // matching the numbering of weeks.
    m_weekArray = QStringList { QString(), QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
        QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日") };
    m_sliderView = new platform::SlideTabView(view());
    // Clamped at 0 for a view shorter than the tip: height 100 with top 120 would otherwise give
    // -20.
    m_sliderView->setGeometry(0, top, platform::MainScreen::main().width(), std::max(0, view()->height() - top));
    m_sliderView->setTitleColor(Palette::kQuietGrey);
    m_sliderView->setSelectedTitleColor(Palette::kTabGreen);
    m_sliderView->setTrackColor(Palette::kTabGreen);
    m_sliderView->setTitleFontSize(17);
    m_sliderView->setItemWidth(kTabWidth);
    m_sliderView->setBarBottomSpacing(-1);
    m_sliderView->setBaseViewController(this);
    // The data source answers from m_weekArray and m_dataList, so both are filled before the tabs
    // are built.
    m_sliderView->setDataSource(this);
    m_sliderView->show();
    m_sliderView->buildTabs(m_weekArray, 1);
}

int QRVOnlineStateTimeVC::numberOfTabs(platform::SlideTabView*)
{
    return int(m_weekArray.size());
}

platform::ViewController* QRVOnlineStateTimeVC::controllerAtIndex(platform::SlideTabView*, int index)
{
    // Tab 0 is the column heading and has no page; tab 1 takes m_dataList[0].
    if (index < 1 || index > m_dataList.size())
        return nullptr;
    const int remain = platform::MainScreen::main().height() - (m_tipView ? m_tipView->height() : 0) - 40;
    auto* page = new QRVSelectTimeTableVC(remain);
    // The list holds shared pointers, so a change to a slot's is_select on the page is seen by
    // chosenIds when saving.
    page->setDataList(m_dataList[index - 1]);
    return page;
}

void QRVOnlineStateTimeVC::saveInfo()
{
    // Sends the complete set of selected ids, not just the changes since loading.
    postWithNoHud(kSaveTag, endpoint::imtime::editimtime, nullptr,
        valueKeys(AccountTool::token(), "access_token", chosenIds(m_dataList), "time_id"));
}
