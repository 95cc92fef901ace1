/*
 * Tests for the screens that edit one field group of a doctor's service: price or name, price with
 * unit, weekly times, and description with picture. A test builds a record, opens an editor on it
 * inside a navigation stack, types or taps, and saves against a fake server. It then compares
 * three things: the fields the edit request carried, what the shared record holds afterwards, and
 * which messages, notifications or screens appeared. Server answers must be in place before the
 * action that triggers their request, and request counts must be read before it too, because the
 * waits compare against the earlier count.
 */
#include "ServicesFixture.h"

#include "App/MainUI.h"
#include "Controllers/Services/ChangeCostViewController.h"
#include "Controllers/Services/ModifyPriceVC.h"
#include "Controllers/Services/ServerDiscribViewController.h"
#include "Controllers/Services/ServiceNotifications.h"
#include "Controllers/Services/ServicePage.h"
#include "Controllers/Services/ServiceTime.h"
#include "Controllers/Utils/Widgets/ListPickerView.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PlaceholderTextView.h"

#include <QClipboard>
#include <QTest>

namespace servicestest {
namespace {

constexpr auto kEdit = "/api/doctor/service/edit";
constexpr auto kSetPrice = "/api/doctor/set-price";
constexpr auto kTimes = "/api/times/list";
constexpr auto kUpload = "/api/image/upload";

// The baseline record. Only the kind varies, and it goes into service_id. Price 50, unit "次",
// times "1,2" and description "说明" are what tests expect to find again when an edit is refused,
// fails or leaves that field alone.
std::shared_ptr<DocSevListModel> editedService(qint64 kind)
{
    auto s = std::make_shared<DocSevListModel>();
    s->id = 7001;
    s->doctor_id = 101;
    s->service_id = kind;
    s->service_name = QStringLiteral("上门服务");
    s->price = 50;
    s->unit = QStringLiteral("次");
    s->show = 1;
    s->publish = 0;
    s->online = 1;
    s->times = QStringLiteral("1,2");
    s->descriptions = QStringLiteral("说明");
    return s;
}

// The saved record the server answers an edit with: the request's fields over the stored record.
standin::Handler savedRecord(const DocSevListModel& stored)
{
    // Captures the record by value, so the answers keep building on the state at opening even
    // after the editor has written to the live record.
    return [stored](const RecordedRequest& r) {
        QJsonObject row = stored.toJson();
        // A key missing from the request keeps its stored value, while a key sent empty overwrites
        // it with an empty string.
        for (const char* key : { "times", "descriptions", "images", "unit", "service_name", "country" })
            if (r.has(QLatin1String(key)))
                row.insert(QLatin1String(key), r.field(QLatin1String(key)));
        // The form field is text but the record's price is a number, so it is converted here;
        // empty text becomes 0.
        if (r.has(QStringLiteral("price")))
            row.insert(QStringLiteral("price"), r.field(QStringLiteral("price")).toLongLong());
        return Answer::envelope(row);
    };
}

// An editor pushed over a recording screen in the app's navigation stack, against the fake server.
class ServiceEditorsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        signIn();
        Services::notifications().addObserver(
            QString::fromLatin1(kChangedDocServiceNotification), &observer, [this](const platform::Notification& n) {
                changed.push_back(n.object.value<BaseInfoPtr>());
                // Remembers which screen was on top at the moment of the notification, so a test
                // can tell that it arrived before the editor closed. nav is null until the first
                // open().
                topWhenChanged = nav ? nav->topViewController() : nullptr;
            });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it is unregistered before the base class tears
        // its part down.
        Services::notifications().removeObserver(&observer);
        ServicesTest::TearDown();
    }

    // Opens an editor on the caller's own record, shared rather than copied, so a test can watch
    // when the editor writes to it. Each call also reinstalls the succeeding edit answer, so a
    // test that wants a failure must replace that answer after open(). The navigation stack is
    // created once and reused by later calls in the same test.
    template <class Editor> Editor* open(const std::shared_ptr<DocSevListModel>& record)
    {
        stored = *record;
        server().on(kEdit, savedRecord(stored));
        auto* editor = new Editor;
        editor->setDocServiceModel(record);
        if (!nav)
            nav = showInNavigation(new harness::RecordingScreen);
        nav->pushViewController(editor, false);
        settle(600);
        return editor;
    }
    // Valid only after open(), which creates nav.
    platform::ViewController* top() const { return nav->topViewController(); }

    // Taps "保存" and waits until the save's answer came and its HUD showed.
    RecordedRequest save(const std::function<void()>& tapSave)
    {
        // Counted before the tap so that the wait is for this save's request and an earlier one
        // cannot satisfy it. The check below is an EXPECT because ASSERT macros cannot be used in
        // a function that returns a value.
        const int before = requestCount(kEdit);
        tapSave();
        EXPECT_TRUE(waitForRequests(kEdit, before + 1));
        harness::waitForServerIdle(server());
        settle(50);
        return lastRequest(kEdit);
    }
    // No edit was sent, once the app had its chance.
    void expectNoSave(int before)
    {
        // An absent request cannot be waited for, so the server is left to go idle first; counting
        // at once would pass even if a request were about to go out.
        harness::waitForServerIdle(server());
        settle(50);
        EXPECT_EQ(requestCount(kEdit), before);
    }
    static QString sent(const RecordedRequest& r, const char* key) { return r.field(QLatin1String(key)); }

    // Copy of the record as it was when last opened; used to build the succeeding answer again
    // after a test has replaced it with an error.
    DocSevListModel stored;
    // Serves only as the identity under which the notification callback is added and removed.
    QObject observer;
    QList<BaseInfoPtr> changed;
    platform::ViewController* topWhenChanged = nullptr;
};

// ---- price and name --------------------------------------------------------------------------

TEST_F(ServiceEditorsTest, PriceAndNameFieldsFollowTheKind)
{
    struct Case {
        qint64 kind;
        const char* title;
        const char* typed;
        const char* shown;
        bool unit;
    };
    const Case cases[] = {
        { 0, "设置服务名称", "abcdefghijk", "abcdefghij", false },
        { 6, "设置价格", "123456789", "12345678", true },
        { 8, "设置价格", "99", "99", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto record = editedService(c.kind);
        record->service_name = QString();
        record->price = 0;
        auto* editor = open<ChangeCostViewController>(record);
        EXPECT_TRUE(harness::findByText(window, QString::fromUtf8(c.title)));
        EXPECT_EQ(bool(editor->unitLabel()), c.unit);
        editor->textField()->clear();
        harness::typeText(editor->textField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->textField()->text(), QString::fromLatin1(c.shown));
        nav->popViewController(false);
        settle(300);
    }
}

TEST_F(ServiceEditorsTest, PriceFieldRefusesNonDigitsWithAMessage)
{
    auto* editor = open<ChangeCostViewController>(editedService(6));
    editor->textField()->setFocus();
    // The whole "50" is selected, so an accepted paste would replace it. The result "50" shows
    // that "5a" is refused as a whole instead of being reduced to "5", and that the selected text
    // survives.
    editor->textField()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("5a"));
    QTest::keyClick(editor->textField(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("50"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("请输入数字")));
}

// The limit blocks growth, not shrinking. A stored name of 12 characters is shown uncut, Backspace
// may take it to 11 although that is still over 10, and typing another letter is then refused.
TEST_F(ServiceEditorsTest, OverlongPriceAndNameCanStillBeShortened)
{
    auto record = editedService(0);
    record->service_name = QStringLiteral("abcdefghijkl");
    auto* editor = open<ChangeCostViewController>(record);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("abcdefghijkl"));
    editor->textField()->setFocus();
    editor->textField()->end(false);
    QTest::keyClick(editor->textField(), Qt::Key_Backspace);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("abcdefghijk"));
    QTest::keyClicks(editor->textField(), QStringLiteral("x"));
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("abcdefghijk"));
}

// For kinds 3 and 7 the price is picked from a list fetched on opening. Numbers and strings in the
// list are offered as text and other values are dropped, so 50, "100" and true give "50" and
// "100". An empty list and a failed request both offer nothing.
TEST_F(ServiceEditorsTest, ListPriceComesOnlyFromTheServersList)
{
    struct Case {
        qint64 kind;
        Answer list;
        QStringList offered;
    };
    const Case cases[] = {
        { 3, Answer::envelope(QJsonObject { { "price", QJsonArray { 50, "100", true } } }), { "50", "100" } },
        { 7, Answer::envelope(QJsonObject { { "price", QJsonArray {} } }), {} },
        { 7, Answer::envelope(QJsonValue::Null, 500, "错误"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        server().on(kSetPrice, c.list);
        const int lists = requestCount(kSetPrice);
        auto* editor = open<ChangeCostViewController>(editedService(c.kind));
        ASSERT_TRUE(waitForRequests(kSetPrice, lists + 1));
        EXPECT_EQ(lastRequest(kSetPrice).field(QStringLiteral("doctor_id")), QStringLiteral("101"));
        harness::waitForServerIdle(server());
        settle(50);
        EXPECT_FALSE(loadingShown());
        // Tapping must not give the field focus, since the price is chosen and not typed; it
        // brings up the picker if there are prices to offer.
        harness::tap(editor->textField());
        settle(50);
        EXPECT_FALSE(editor->textField()->hasFocus());
        EXPECT_EQ(editor->priceArray(), c.offered);
        if (c.offered.isEmpty()) {
            EXPECT_FALSE(editor->picker());
        } else {
            ASSERT_TRUE(editor->picker());
            EXPECT_EQ(editor->picker()->wheel()->titles(), c.offered);
            // QRect::bottom() is top + height - 1, so a picker flush with the lower edge ends at
            // the view's height minus one.
            EXPECT_EQ(editor->picker()->geometry().bottom(), editor->view()->height() - 1);
            harness::screenshot(window, QStringLiteral("service_price_picker"));
            editor->picker()->wheel()->selectRow(1, false);
            harness::tap(editor->picker()->doneButton());
            settle(50);
            EXPECT_EQ(editor->textField()->text(), QStringLiteral("100"));
        }
        nav->popViewController(false);
        settle(300);
    }
}

// What is sent is the whole part of the text: "0.5" goes out as "0", and an empty field also as
// "0". A negative price is refused before any request. The country goes along only when the record
// has one.
TEST_F(ServiceEditorsTest, PriceSavesTheWholeNumberPart)
{
    struct Case {
        qint64 kind;
        const char* text;
        const char* country;
        const char* price; // none: refused
    };
    const Case cases[] = {
        { 3, "0.5", "", "0" },
        { 7, "-10", "", nullptr },
        { 6, "", "中国", "0" },
        { 6, "120", "", "120" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        server().on(kSetPrice, Answer::envelope(QJsonObject { { "price", QJsonArray { 1 } } }));
        auto record = editedService(c.kind);
        record->country = QString::fromUtf8(c.country);
        auto* editor = open<ChangeCostViewController>(record);
        // Set directly instead of typed, because typing is filtered and the list kinds do not take
        // focus on a tap.
        editor->textField()->setText(QString::fromLatin1(c.text));
        const int before = requestCount(kEdit);
        if (!c.price) {
            editor->saveInfo();
            EXPECT_TRUE(textHuds().contains(QStringLiteral("价格不能为负")));
            expectNoSave(before);
            EXPECT_EQ(record->price, 50);
            // A refused save leaves the editor open, so it is popped by hand before the next case.
            nav->popViewController(false);
            settle(300);
            continue;
        }
        const RecordedRequest r = save([&] { editor->saveInfo(); });
        EXPECT_EQ(sent(r, "price"), QString::fromLatin1(c.price));
        EXPECT_EQ(sent(r, "service_name"), QStringLiteral("上门服务"));
        EXPECT_EQ(r.has(QStringLiteral("country")), !QString::fromUtf8(c.country).isEmpty());
        EXPECT_EQ(sent(r, "times"), QStringLiteral("1,2"));
        EXPECT_EQ(record->price, QString::fromLatin1(c.price).toLongLong());
        // Outlasts the one-second delay after which a successful save closes the editor, so the
        // next case does not start with this one still waiting to close.
        settle(1200);
    }
}

TEST_F(ServiceEditorsTest, FailedSaveLeavesTheRecordAndASuccessClosesASecondLater)
{
    auto record = editedService(0);
    auto* editor = open<ChangeCostViewController>(record);
    editor->textField()->setText(QStringLiteral("新名称"));
    server().on(kEdit, Answer::envelope(QJsonValue::Null, 500, "服务器错误"));
    save([&] { editor->saveInfo(); });
    // The user sees the general network message, not the "服务器错误" text that came with the answer.
    EXPECT_TRUE(textHuds().contains(QStringLiteral("网络过慢，请稍候重试")));
    EXPECT_EQ(record->service_name, QStringLiteral("上门服务"));
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("新名称"));
    // Longer than the closing delay, so finding the editor still on top proves that a failure
    // never started the close.
    settle(1500);
    EXPECT_EQ(top(), editor);

    server().on(kEdit, savedRecord(stored));
    // The failed save has already shown a HUD. Requiring a higher id makes sure the success text
    // belongs to a HUD shown after this point.
    const quint64 mark = Services::statusHud().showingId();
    const RecordedRequest r = save([&] { editor->saveInfo(); });
    EXPECT_EQ(sent(r, "service_name"), QStringLiteral("新名称"));
    ASSERT_TRUE(harness::waitUntil([mark] {
        return Services::statusHud().showingId() > mark && Services::statusHud().text() == QStringLiteral("操作成功");
    }));
    EXPECT_EQ(record->service_name, QStringLiteral("新名称"));
    ASSERT_EQ(changed.size(), 1);
    auto answered = record_cast<DocSevListModel>(changed.first());
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->service_name, QStringLiteral("新名称"));
    // The notification carries a record built from the server's answer, not the object being
    // edited, although both now hold the new name.
    EXPECT_NE(answered.get(), record.get());
    EXPECT_EQ(topWhenChanged, editor);
    // save() has already settled for 50, so this reaches roughly 950 of the one-second delay and
    // the editor must still be there; the 200 after it goes past the second.
    advance(900);
    EXPECT_EQ(top(), editor);
    settle(200);
    EXPECT_NE(top(), editor);
}

// ---- price and unit --------------------------------------------------------------------------

TEST_F(ServiceEditorsTest, UnitComesFromThePanelOrIsTypedByTheUser)
{
    struct Case {
        const char* stored;
        int row; // -1: unchanged; 9: typed on the custom screen
        const char* typed;
        const char* shown;
        const char* sent;
    };
    const Case cases[] = {
        { "", -1, "", "未设置", "" },
        { "次", 2, "", "每30分钟", "每30分钟" },
        { "次", 9, "abc", "abc", "abc" },
        { "次", 9, "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto record = editedService(0);
        record->unit = QString::fromUtf8(c.stored);
        auto* editor = open<ModifyPriceVC>(record);
        if (c.row >= 0) {
            harness::tap(editor->unitButton());
            settle(50);
            ASSERT_TRUE(editor->unitPanel() && editor->unitPanel()->isVisible());
            EXPECT_EQ(editor->unitPanel()->parentWidget(), platform::OverlayHost::window());
            ASSERT_EQ(editor->unitRows().size(), 10);
            if (c.row == 2)
                harness::screenshot(window, QStringLiteral("service_unit_panel"));
            harness::tap(editor->unitRows().at(c.row));
            settle(600);
            EXPECT_FALSE(editor->unitPanel()->isVisible());
        }
        if (c.row == 9) {
            auto* custom = qobject_cast<CustomUnitVC*>(top());
            ASSERT_TRUE(custom);
            harness::typeText(custom->textField(), QString::fromUtf8(c.typed));
            // Hands the typed unit back and returns to the price editor; the edit request checked
            // below comes from that editor's own saveInfo().
            custom->saveInfo();
            settle(600);
            EXPECT_EQ(top(), editor);
        }
        EXPECT_EQ(editor->unitLabel()->text(), QString::fromUtf8(c.shown));
        const RecordedRequest r = save([&] { editor->saveInfo(); });
        EXPECT_EQ(sent(r, "unit"), QString::fromUtf8(c.sent));
        // This editor sends the country key even though the record has no country, unlike the
        // price and name editor, which leaves an empty one out.
        EXPECT_TRUE(r.has(QStringLiteral("country")));
        EXPECT_EQ(sent(r, "price"), QStringLiteral("50"));
        settle(1200);
    }
}

TEST_F(ServiceEditorsTest, PriceAndCustomUnitHoldTheirLimits)
{
    auto record = editedService(0);
    auto* editor = open<ModifyPriceVC>(record);
    editor->priceField()->clear();
    // The "+" is refused with a message while the digits around it are kept; of the remaining
    // "123456789" the first 8 stay.
    harness::typeText(editor->priceField(), QStringLiteral("12+3456789"));
    EXPECT_EQ(editor->priceField()->text(), QStringLiteral("12345678"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("请输入数字")));
    editor->priceField()->clear();
    server().on(kEdit, Answer::envelope(QJsonValue::Null, 500, "错误"));
    const RecordedRequest r = save([&] { editor->saveInfo(); });
    EXPECT_EQ(sent(r, "price"), QString());
    // Tells an empty price from a missing one: this editor sends the key with no text, where the
    // price and name editor sends "0".
    EXPECT_TRUE(r.has(QStringLiteral("price")));
    // The error answer leaves the record as it was, and it also keeps the editor open for the
    // custom unit steps that follow.
    EXPECT_EQ(record->price, 50);
    EXPECT_EQ(record->unit, QStringLiteral("次"));

    editor->didSelectUnit(9);
    settle(600);
    auto* custom = qobject_cast<CustomUnitVC*>(top());
    ASSERT_TRUE(custom);
    EXPECT_TRUE(harness::findByText(window, QStringLiteral("自定义")));
    harness::typeText(custom->textField(), QStringLiteral("abcdefghi"));
    EXPECT_EQ(custom->textField()->text(), QStringLiteral("abcdefgh"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("不能输入更多")));
    // Leaving the custom screen without saveInfo() discards the typed text, so the unit shown is
    // still "次".
    nav->popViewController(false);
    settle(300);
    EXPECT_EQ(editor->unitLabel()->text(), QStringLiteral("次"));
}

// ---- weekly service time ---------------------------------------------------------------------

class ServiceTimeTest : public ServiceEditorsTest {
protected:
    // Builds the list of weekly periods, with ids running on from day to day. tick() relies on
    // this layout of three ids a day to find a row from an id.
    static QJsonArray catalogue()
    {
        // Monday 1-3, Tuesday 4-6 ... Saturday 16-18, 12 on Thursday; Sunday has none.
        QJsonArray week;
        // Braced initializers are evaluated left to right, so a row's text uses the id before id++
        // advances it, and text and week_id carry the same number.
        qint64 id = 1;
        for (int day = 1; day <= 7; ++day) {
            QJsonArray list;
            for (int part = 0; part < 3 && day < 7; ++part)
                list.push_back(
                    QJsonObject { { "descriptions", QStringLiteral("时段%1").arg(id) }, { "week_id", id++ } });
            week.push_back(QJsonObject { { "weeks", day }, { "list", list } });
        }
        return week;
    }
    // The catalogue answer is installed before opening because the editor requests it then. The
    // tabs and save button exist only once it has arrived, hence the wait. The record is kept in
    // the fixture so that tests can inspect it after saving.
    ServiceTime* openTimes(const QString& times)
    {
        server().on(kTimes, Answer::envelope(catalogue()));
        auto record = editedService(6);
        record->times = times;
        this->record = record;
        auto* editor = open<ServiceTime>(record);
        EXPECT_TRUE(harness::waitUntil([&] { return editor->slideView() && editor->saveButton(); }));
        settle(300);
        return editor;
    }
    // Selects a tab, counted from 0 for Monday, and returns its page. The settle lets the switch
    // finish before the page is read or tapped.
    DayTime* day(ServiceTime* editor, int index)
    {
        editor->slideView()->setSelectedIndex(index);
        settle(400);
        return qobject_cast<DayTime*>(editor->slideView()->selectedViewController());
    }
    // The ticked ids of a day page, read off its check buttons.
    QList<qint64> ticked(DayTime* page)
    {
        QList<qint64> ids;
        for (int row = 0; row < page->numberOfRowsInSection(page->tableView(), 0); ++row)
            if (platform::Button* b = page->checkButton(row);
                b && b->accessibleDescription() == QLatin1String("checked"))
                ids << b->property("week_id").toLongLong();
        return ids;
    }
    // Turns an id of 1 to 18 into a tab and a row: 12 gives tab 11 / 3 = 3, Thursday, and row 11 %
    // 3 = 2. It taps, so an id that is already ticked becomes unticked.
    void tick(ServiceTime* editor, qint64 id)
    {
        DayTime* page = day(editor, int((id - 1) / 3));
        // Ends only this helper, not the calling test, but marks the test as failed.
        ASSERT_TRUE(page);
        harness::tap(page->checkButton(int((id - 1) % 3)));
        settle(50);
    }
    std::shared_ptr<DocSevListModel> record;
};

// The empty entry before the first comma is ignored, and the stored ids tick rows on three
// different tabs. Unticking 12 sends "3,5": the remaining ids keep their stored order and the
// empty entry is gone.
TEST_F(ServiceTimeTest, StoredTimesTickTheirRowsOnEveryTab)
{
    ServiceTime* editor = openTimes(QStringLiteral(",3,12,5"));
    const QStringList titles { "周一", "周二", "周三", "周四", "周五", "周六", "周日" };
    ASSERT_EQ(editor->slideView()->items().size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(editor->slideView()->items().at(i)->title(), titles.at(i));
        // Each a seventh of the width; the last also takes what the division leaves.
        EXPECT_GE(editor->slideView()->items().at(i)->width(), editor->slideView()->width() / 7);
        EXPECT_LE(editor->slideView()->items().at(i)->width(), editor->slideView()->width() / 7 + 6);
    }
    EXPECT_EQ(editor->slideView()->selectedIndex(), 0);
    EXPECT_EQ(ticked(day(editor, 0)), QList<qint64> { 3 });
    EXPECT_EQ(ticked(day(editor, 1)), QList<qint64> { 5 });
    EXPECT_EQ(ticked(day(editor, 3)), QList<qint64> { 12 });
    DayTime* sunday = day(editor, 6);
    EXPECT_EQ(sunday->numberOfRowsInSection(sunday->tableView(), 0), 0);
    EXPECT_TRUE(harness::findByText(sunday->view(), QString::fromUtf8(DayTime::kFooterText)));
    day(editor, 1);
    harness::screenshot(window, QStringLiteral("service_time_tabs"));
    // The record is the opener's until a save succeeds.
    EXPECT_EQ(record->times, QStringLiteral(",3,12,5"));
    tick(editor, 12);
    const RecordedRequest r = save([&] { editor->saveInfo(); });
    EXPECT_EQ(sent(r, "times"), QStringLiteral("3,5"));
    EXPECT_EQ(record->times, QStringLiteral("3,5"));
}

// Ids are sent in the order they were ticked, not sorted: 5 stored, then 7 and 2 tapped, gives
// "5,7,2". The stored 99 has no row in the catalogue and must still survive a save. Tapping 8
// three times goes on, off, on and leaves it in the list once.
TEST_F(ServiceTimeTest, NewTicksFollowTheStoredOnesInTheOrderMade)
{
    struct Case {
        const char* stored;
        QList<qint64> taps;
        const char* sent;
    };
    const Case cases[] = {
        { "5", { 7, 2 }, "5,7,2" },
        { "3,99", { 4 }, "3,99,4" },
        { "", { 8, 8, 8 }, "8" },
        { "", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        ServiceTime* editor = openTimes(QString::fromLatin1(c.stored));
        for (const qint64 id : c.taps)
            tick(editor, id);
        const RecordedRequest r = save([&] { editor->saveInfo(); });
        EXPECT_EQ(sent(r, "times"), QString::fromLatin1(c.sent));
        settle(1200);
    }
}

TEST_F(ServiceTimeTest, AFailedCatalogueOffersNothing)
{
    // Set up without openTimes(), which would install the good catalogue and wait for tabs that
    // never appear here.
    server().on(kTimes, Answer::envelope(QJsonValue::Null, 500, "错误"));
    auto* editor = open<ServiceTime>(editedService(6));
    ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("网络过慢，请稍候重试")); }));
    EXPECT_FALSE(editor->slideView());
    EXPECT_FALSE(editor->saveButton());
    EXPECT_FALSE(harness::findByText(window, QStringLiteral("保存")));
    EXPECT_FALSE(server().requestsTo(kTimes).first().has(QStringLiteral("access_token")));
}

// ---- description and picture -----------------------------------------------------------------

TEST_F(ServiceEditorsTest, DescriptionIsHeldToAThousandUnits)
{
    auto record = editedService(6);
    record->descriptions = QString(1200, u'字');
    auto* editor = open<ServerDiscribViewController>(record);
    EXPECT_EQ(editor->textView()->text().size(), 1000);
    EXPECT_EQ(editor->counterLabel()->text(), QStringLiteral("可输入0字"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("不能输入更多")));
    EXPECT_FALSE(editor->placeholderLabel());

    struct Case {
        QString start;
        QString pasted;
        int length;
        const char* counter;
    };
    const QString emoji = QStringLiteral("😀");
    // With 980 present, 20 of the 50 pasted letters fit. With 999 present, the emoji needs two
    // units and only one is free, so none of it goes in and the text does not end in half a
    // surrogate pair.
    const Case cases[] = {
        { QString(980, u'a'), QString(50, u'b'), 1000, "可输入0字" },
        { QString(999, u'a'), emoji, 999, "可输入1字" },
        { QString(10, u'a'), QStringLiteral("bc"), 12, "可输入988字" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        editor->textView()->setText(c.start);
        editor->textView()->setFocus();
        editor->textView()->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(editor->textView(), Qt::Key_V, Qt::ControlModifier);
        settle(50);
        EXPECT_EQ(editor->textView()->text().size(), c.length);
        EXPECT_FALSE(editor->textView()->text().back().isHighSurrogate());
        EXPECT_EQ(editor->counterLabel()->text(), QString::fromUtf8(c.counter));
    }
}

TEST_F(ServiceEditorsTest, ApprovedServiceTellsWhyItCannotChange)
{
    auto record = editedService(6);
    // With this publish value both changing the picture and saving are refused. The two messages
    // differ only in the final "。", which is how the checks below tell the two refusals apart.
    record->publish = 15;
    auto* editor = open<ServerDiscribViewController>(record);
    editor->addImgAction();
    EXPECT_TRUE(textHuds().contains(QStringLiteral("您的资料审核通过，当前无法修改")));
    EXPECT_TRUE(platform::ActionSheet::visibleSheets().isEmpty());
    editor->saveClick();
    EXPECT_TRUE(textHuds().contains(QStringLiteral("您的资料审核通过，当前无法修改。")));
    expectNoSave(0);
}

TEST_F(ServiceEditorsTest, DeletingThePictureTakesEffectOnlyOnSave)
{
    auto record = editedService(6);
    record->images = QStringLiteral("http://127.0.0.1:1/old.jpg");
    record->country = QStringLiteral("中国");
    auto* editor = open<ServerDiscribViewController>(record);
    EXPECT_TRUE(editor->showsPicture());
    EXPECT_EQ(editor->hintLabel()->text(), QStringLiteral("点击图片可更换图片或删除图片"));
    editor->addImgAction();
    ASSERT_EQ(platform::ActionSheet::visibleSheets().size(), 1);
    EXPECT_EQ(platform::ActionSheet::visibleSheets().first()->buttonTitles(),
        (QStringList { "更换图片", "删除图片", "取消" }));
    // Index 1 is "删除图片" in the button order checked above.
    platform::ActionSheet::visibleSheets().first()->tapButton(1);
    settle(400);
    EXPECT_FALSE(editor->showsPicture());
    EXPECT_EQ(editor->hintLabel()->text(), QStringLiteral("点击添加图片"));
    // Deleting changes only what the editor shows; the record keeps its old picture until the save
    // below succeeds and empties it.
    EXPECT_EQ(record->images, QStringLiteral("http://127.0.0.1:1/old.jpg"));

    const RecordedRequest r = save([&] { editor->saveClick(); });
    EXPECT_EQ(sent(r, "images"), QString());
    for (const char* key : { "show", "publish", "unit", "service_avatar", "service_name", "online", "country" })
        EXPECT_TRUE(r.has(QLatin1String(key))) << key;
    EXPECT_EQ(sent(r, "descriptions"), QStringLiteral("说明"));
    EXPECT_EQ(record->images, QString());
}

// Saving with a picked picture takes two requests: the upload, then the edit carrying the
// image_href the upload returned. A status of 200 counts as success whether it is a number or a
// string. With 500 the edit is not sent, even though the answer contains a link.
TEST_F(ServiceEditorsTest, PickedPictureIsUploadedBeforeTheSave)
{
    struct Case {
        QJsonValue status;
        bool saved;
    };
    const Case cases[] = { { 200, true }, { "200", true }, { 500, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toVariant().toString().toStdString());
        auto record = editedService(6);
        auto* editor = open<ServerDiscribViewController>(record);
        EXPECT_EQ(editor->hintLabel()->text(), QStringLiteral("点击添加图片"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(80, 140, 200));
        editor->pickedImage(picture);
        harness::screenshot(window, QStringLiteral("service_description_picture"));
        server().on(kUpload,
            Answer::json(QJsonObject { { "status", c.status }, { "msg", "" },
                { "data", QJsonObject { { "image_href", "http://127.0.0.1:1/new.jpg" } } } }));
        // Both counts run on across the cases, so each case measures from its own starting point.
        const int uploads = requestCount(kUpload);
        const int edits = requestCount(kEdit);
        editor->saveClick();
        ASSERT_TRUE(waitForRequests(kUpload, uploads + 1));
        harness::waitForServerIdle(server());
        settle(50);
        if (c.saved) {
            ASSERT_EQ(requestCount(kEdit), edits + 1);
            EXPECT_EQ(sent(lastRequest(kEdit), "images"), QStringLiteral("http://127.0.0.1:1/new.jpg"));
            settle(1200);
            continue;
        }
        EXPECT_EQ(requestCount(kEdit), edits);
        EXPECT_TRUE(textHuds().contains(QStringLiteral("网络过慢，请稍候重试")));
        // The picture is kept after a failed upload, so a second tap on save uploads it again
        // without another pick, making two uploads for this case.
        EXPECT_TRUE(editor->hasPickedImage());
        editor->saveClick();
        EXPECT_TRUE(waitForRequests(kUpload, uploads + 2));
        harness::waitForServerIdle(server());
    }
}

TEST_F(ServiceEditorsTest, ThePagesRowsOpenTheEditors)
{
    // Registers the functions that makeEditor() uses to build an editor for each kind.
    MainUI::connectServiceEditors();
    ServicePage::EditorInput input;
    input.service = editedService(6);
    for (const ServicePage::Editor kind : { ServicePage::Editor::Price, ServicePage::Editor::PriceAndUnit,
             ServicePage::Editor::Time, ServicePage::Editor::Description }) {
        platform::ViewController* editor = ServicePage::makeEditor(kind, input);
        auto* fieldEditor = qobject_cast<ServiceFieldEditor*>(editor);
        ASSERT_TRUE(fieldEditor);
        // Compares pointers: the editor must work on the page's own record, not a copy, for a
        // successful save to show up there.
        EXPECT_EQ(fieldEditor->docServiceModel(), input.service);
        // This editor was never pushed onto a navigation stack, so the test deletes it itself.
        // Clearing the maker afterwards keeps the registration from carrying over into other
        // tests.
        delete editor;
        ServicePage::setEditorMaker(kind, {});
    }
}

} // namespace
} // namespace servicestest
