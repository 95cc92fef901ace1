/*
 * Drives the gift request form with key presses, row taps and picker choices, then checks what it
 * shows, keeps and sends. A test opens the form with its gift and doctor already set, scrolls to a
 * cell by section and row, and types into that cell's field. Results are read from the hint texts
 * on screen, the form's own data and the requests recorded by the test server. The helpers process
 * pending events after each scroll or tap, so a test sees the form after it has reacted.
 */
#include "Controllers/Gift/GiftPreviewVC.h"
#include "Controllers/Gift/GoodAtTableViewCell.h"
#include "Controllers/Gift/SHAddressTableViewCell.h"
#include "Controllers/Gift/SHAddressViewController.h"
#include "Controllers/Utils/Widgets/AreaList.h"
#include "GiftFixture.h"
#include "Platform/ui/KeyboardType.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/StringPickerSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace gifttest {
namespace {

using Form = SHAddressViewController;

// Types any text as a keyboard would: one key press a character (QTest's key clicks know ASCII only).
void typeKeys(QWidget* field, const QString& text)
{
    field->setFocus();
    // A QChar is one UTF-16 unit, so a character outside the basic plane would arrive as two
    // presses; the Chinese text typed here takes one unit a character.
    for (const QChar c : text) {
        // The key code is unknown on purpose: the text fields insert the event's text, not a
        // character worked out from the code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

class RequestFormTest : public GiftTest {
protected:
    Form* open()
    {
        auto* form = new Form;
        // The gift and the doctor are set before the push, so they are in place when the screen
        // loads. The id and type come back in the submitted request.
        form->gifModel.id = 1;
        form->gifModel.type = 10;
        form->docModel = doctor;
        push(form);
        return form;
    }
    SHAddressTableViewCell* row(Form* form, int section, int r = 0)
    {
        form->addressView()->scrollToRowAtIndexPath({ section, r }, platform::TableView::ScrollPosition::Middle, false);
        harness::processEvents();
        // The cast gives null when the cell is absent or of another class, so callers have to
        // check before using its field.
        return qobject_cast<SHAddressTableViewCell*>(form->addressView()->cellForRowAtIndexPath({ section, r }));
    }
    GoodAtTableViewCell* goodAtRow(Form* form)
    {
        form->addressView()->scrollToRowAtIndexPath(
            { Form::kGoodAtSection, 0 }, platform::TableView::ScrollPosition::Middle, false);
        harness::processEvents();
        return qobject_cast<GoodAtTableViewCell*>(
            form->addressView()->cellForRowAtIndexPath({ Form::kGoodAtSection, 0 }));
    }
    // Adds to what the field already holds. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void type(Form* form, int section, int r, const QString& text)
    {
        SHAddressTableViewCell* cell = row(form, section, r);
        ASSERT_TRUE(cell);
        typeKeys(cell->rightTextF, text);
    }
    void tapRowOf(Form* form, int section, int r = 0)
    {
        tapRow(form->addressView(), section, r);
        harness::processEvents();
    }
    // Picks the wheel's row on the picker the form shows now.
    static void pick(Form* form, int wheelRow)
    {
        ASSERT_TRUE(form->pickView());
        // The wheel is moved without animation, so the row is settled before Done takes it.
        form->pickView()->wheel()->selectRow(wheelRow, false);
        form->pickView()->tapDone();
        harness::processEvents();
    }
};

TEST_F(RequestFormTest, SubmittingChecksTheValuesInOrderAndSendsThemAsTyped)
{
    Form* form = open();
    // The steps build on each other: each fills one more field, and the hint must then name the
    // next one still needed. The first fills nothing. Two spaces count as a street address, and no
    // step asks for province, city or district.
    const std::pair<std::function<void()>, const char*> steps[] = {
        { [] {}, "请填写收货人姓名" },
        { [&] { type(form, Form::kNameSection, 0, "张三"); }, "请填写收货人电话" },
        { [&] { type(form, Form::kPhoneSection, 0, "13800000001"); }, "请填写详细地址" },
        { [&] { type(form, Form::kAddressSection, Form::kStreetRow, "  "); }, "请填写邮编" },
        { [&] { type(form, Form::kAddressSection, Form::kPostcodeRow, "100020"); }, "请填写擅长领域" },
    };
    for (const auto& [fill, hud] : steps) {
        fill();
        // Old hints are dropped first, so the list compared below holds just what this tap
        // produced.
        clearHuds();
        tapRowOf(form, Form::kSubmitSection);
        EXPECT_EQ(harness::hintHudTexts(), QStringList { QString::fromUtf8(hud) });
    }
    // Without this wait, a request still on its way would be missed and the check for none would
    // pass too early.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/gift/create").isEmpty());

    int notices = 0;
    QObject owner;
    Services::notifications().addObserver(QString::fromLatin1(GiftStyle::K_Notyfication_ChangeGoodAt), &owner,
        [&](const platform::Notification&) { ++notices; });
    // The answer has to be registered before the tap that completes the form, since that tap sends
    // the request.
    server().on("/api/gift/create", Answer::envelope(request(0)));
    typeKeys(goodAtRow(form)->goodAtTextView, "心血管");
    clearHuds();
    tapRowOf(form, Form::kSubmitSection);
    ASSERT_TRUE(waitForRequests("/api/gift/create", 1));
    QStringList pairs;
    // Kept as a named copy so that its fields outlive the loop over them.
    const standin::RecordedRequest created = server().requestsTo("/api/gift/create").first();
    for (const auto& [key, value] : created.fields)
        if (key != "ver")
            pairs << key + '=' + value;
    // Joining the pairs as received checks their order as well as their values. The street's two
    // spaces arrive untrimmed, and the regions never picked are sent empty.
    EXPECT_EQ(pairs.join('&').toStdString(),
        "access_token=tok-1&id=1&type=10&name=张三&mobile=13800000001&country=中国&province=&city=&district="
        "&address=  &code=100020&descriptions=心血管");
    ASSERT_TRUE(harness::waitUntil([] { return harness::hintHudTexts().contains("提交成功"); }));
    EXPECT_EQ(notices, 1);
    // The form stays for a while after the success hint: still on top after 900 ms, gone after 200
    // ms more.
    settle(900);
    EXPECT_EQ(top<Form>(), form);
    settle(200);
    EXPECT_NE(top<Form>(), form);
}

// Typing 11 characters into the name keeps 10, and 19 into the phone keeps 18. The street takes
// all 40, so the limits belong to particular rows.
TEST_F(RequestFormTest, NameAndPhoneAreCutToTheirLimitsTypedOrPasted)
{
    Form* form = open();
    type(form, Form::kNameSection, 0, "12345678901");
    type(form, Form::kPhoneSection, 0, "1234567890123456789");
    type(form, Form::kAddressSection, Form::kStreetRow, QString(40, 'x'));
    EXPECT_EQ(form->uiDataSource()[Form::kNameSection][0]->rigthText, "1234567890");
    EXPECT_EQ(form->uiDataSource()[Form::kPhoneSection][0]->rigthText, "123456789012345678");
    EXPECT_EQ(form->uiDataSource()[Form::kAddressSection][Form::kStreetRow]->rigthText, QString(40, 'x'));
    EXPECT_EQ(platform::keyboardType(row(form, Form::kPhoneSection)->rightTextF), platform::KeyboardType::PhonePad);
    EXPECT_EQ(platform::keyboardType(row(form, Form::kAddressSection, Form::kPostcodeRow)->rightTextF),
        platform::KeyboardType::NumberPad);

    SHAddressTableViewCell* name = row(form, Form::kNameSection);
    // The field starts empty again, so the ten characters kept below all come from the paste.
    name->rightTextF->clear();
    QApplication::clipboard()->setText("甲乙丙丁戊己庚辛壬癸子丑");
    // A paste arrives as one edit of 12 characters, so the limit has to cut inside the inserted
    // text and not just refuse further keys.
    name->rightTextF->paste();
    EXPECT_EQ(form->uiDataSource()[Form::kNameSection][0]->rigthText, "甲乙丙丁戊己庚辛壬癸");
}

TEST_F(RequestFormTest, TheGoodAtTextStopsAtOneHundredCharacters)
{
    Form* form = open();
    GoodAtTableViewCell* cell = goodAtRow(form);
    ASSERT_TRUE(cell);
    harness::typeText(cell->goodAtTextView, QString(100, 'a'));
    // The 101st character is refused and the first hundred stay as they were.
    harness::typeText(cell->goodAtTextView, "b");
    EXPECT_EQ(form->goodAtStr(), QString(100, 'a'));
    QTest::keyClick(cell->goodAtTextView, Qt::Key_Backspace);
    EXPECT_EQ(form->goodAtStr(), QString(99, 'a'));
    QApplication::clipboard()->setText("0123456789");
    // With 99 characters there is room for one more, so of the ten pasted only the first gets in.
    cell->goodAtTextView->paste();
    EXPECT_EQ(form->goodAtStr(), QString(99, 'a') + "0");
}

TEST_F(RequestFormTest, CityAndDistrictFollowTheProvince)
{
    Form* form = open();
    const auto provinces = AreaList::entriesOf(AreaList::load());
    // The test picks wheel row 2 and reads the same index from the area list, so three provinces
    // are the least it can work with.
    ASSERT_GE(provinces.size(), 3);
    EXPECT_EQ(form->province().first(), provinces.first().first);
    EXPECT_EQ(form->province().last(), provinces.last().first);

    // With no province chosen there are no cities to offer, so the tap opens no picker.
    tapRowOf(form, Form::kAddressSection, Form::kCityRow);
    EXPECT_FALSE(form->pickView());

    // The third province has several cities (the first two are municipalities).
    tapRowOf(form, Form::kAddressSection, Form::kProvinceRow);
    pick(form, 2);
    const auto cities = AreaList::entriesOf(provinces[2].second.toObject());
    ASSERT_GE(cities.size(), 2);
    EXPECT_EQ(form->uiDataSource()[Form::kAddressSection][Form::kProvinceRow]->rigthText, provinces[2].first);
    EXPECT_EQ(form->city().size(), cities.size());
    // Choosing a province also loads the districts of its first city, before any city is picked.
    EXPECT_EQ(form->district().first(), cities[0].second.toArray().first().toString());

    tapRowOf(form, Form::kAddressSection, Form::kCityRow);
    pick(form, 1);
    EXPECT_EQ(form->uiDataSource()[Form::kAddressSection][Form::kCityRow]->rigthText, cities[1].first);
    // Picking the second city replaces the district list with that city's own.
    EXPECT_EQ(form->district().first(), cities[1].second.toArray().first().toString());
    tapRowOf(form, Form::kAddressSection, Form::kDistrictRow);
    pick(form, 0);
    EXPECT_EQ(form->uiDataSource()[Form::kAddressSection][Form::kDistrictRow]->rigthText,
        cities[1].second.toArray().first().toString());
    // The accessory gives way once the row has a value, and returns when the value is cleared, as
    // the city row shows at the end.
    EXPECT_FALSE(row(form, Form::kAddressSection, Form::kDistrictRow)->rightAcc->isVisible());

    tapRowOf(form, Form::kAddressSection, Form::kProvinceRow);
    // A new province makes the old city and district wrong, so both texts have to be emptied.
    pick(form, 0);
    EXPECT_EQ(form->uiDataSource()[Form::kAddressSection][Form::kProvinceRow]->rigthText, provinces[0].first);
    EXPECT_EQ(form->uiDataSource()[Form::kAddressSection][Form::kCityRow]->rigthText, "");
    EXPECT_EQ(form->uiDataSource()[Form::kAddressSection][Form::kDistrictRow]->rigthText, "");
    EXPECT_TRUE(row(form, Form::kAddressSection, Form::kCityRow)->rightAcc->isVisible());
}

TEST_F(RequestFormTest, EditingTheGoodAtTextLiftsTheScreenAndPreviewTakesTheTextSoFar)
{
    Form* form = open();
    harness::screenshot(window, "gift-form");
    GoodAtTableViewCell* cell = goodAtRow(form);
    ASSERT_TRUE(cell);
    const int restY = form->view()->y();
    cell->goodAtTextView->setFocus();
    harness::processEvents();
    // Leaves time for the movement to end; a position read halfway would not match the lift.
    settle(600);
    const int offset = form->addressView()->contentOffset().y();
    // The lift shrinks by as much as the table has already scrolled: at an offset of 100 the
    // screen rises 238, not 338.
    EXPECT_EQ(form->viewLift(), 338 - offset);
    EXPECT_EQ(form->view()->y(), restY - (338 - offset));
    harness::screenshot(window, "gift-form-lifted");
    cell->goodAtTextView->clearFocus();
    harness::processEvents();
    settle(600);
    // Losing focus must bring the view back to exactly where it started, with no remainder.
    EXPECT_EQ(form->view()->y(), restY);

    // Preview opens without the checks that submitting makes: no field has been filled at this
    // point.
    tapRowOf(form, Form::kPreviewSection);
    auto* preview = top<GiftPreviewVC>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->goodAtStr, "");
    EXPECT_EQ(preview->docModel.realname, "李明");
}

} // namespace
} // namespace gifttest
