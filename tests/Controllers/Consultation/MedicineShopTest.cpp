/*
 * Exercises the medicine picker: categories on one side, medicines on the other, and a cart with a
 * badge, a sheet of counts and a card with the introduction. The fixture answers from the demo
 * catalogue of the tenant asked for, and open() presents the picker with or without a meeting.
 * Taps change one cart list, and the tests read that list along with the ticks, badge and sheet
 * that must agree with it. The last test follows the list into the next screen, which shares it.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Consultation/CCGoodsCell.h"
#include "Controllers/Consultation/DoctorAdvisedVC.h"
#include "Controllers/Consultation/DrugsDetailsVC.h"
#include "Controllers/Consultation/GoodsView.h"
#include "Controllers/Consultation/QRVMedicineShopVc.h"
#include "Network/BaseRequest.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NumberStepper.h"
#include "Platform/ui/TableView.h"
#include "Session/AccountTool.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QLabel>

namespace {

using platform::IndexPath;
using standin::Answer;

// The picker as the root of a presented stack, against the demo pharmacy's catalogue: 感冒发热 holds
// 101, 102, 103 (no introduction) and 999 (not in the map); 止咳化痰 holds 104 and 101.
class MedicineShopTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        accessToken t;
        t.access_token = "tok-doctor";
        t.expires_in = "7200";
        AccountTool::saveAccessToken(t);
        // Read once and copied into the handler below, which outlives this function.
        const QJsonObject catalogues = standin::DemoService::fixture("medicines").value("catalogues").toObject();
        server().on("/quordoc/medicine/type", [catalogues](const standin::RecordedRequest& r) {
            // A tenant without a catalogue gives an undefined value, so the answer holds no
            // medicines.
            return Answer::envelope(catalogues.value(r.field("tenant_id")));
        });
        rootScreen = new platform::ViewController;
        show(rootScreen);
    }
    void TearDown() override
    {
        // Alerts are held statically and would otherwise still be up when the next test counts
        // them.
        for (platform::AlertView* a : platform::AlertView::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
        WindowTest::TearDown();
    }

    // Without a meeting neither model nor advice is set, and the picker asks for tenant 0.
    QRVMedicineShopVc* open(bool withMeeting = true)
    {
        auto* shop = new QRVMedicineShopVc;
        if (withMeeting) {
            auto model = std::make_shared<ZoomMod>();
            model->request_token = "rq-7";
            model->tenant_id = 600101;
            shop->setZoomModel(model);
            shop->setAdviceStr(QString("多喝水"));
        }
        rootScreen->presentViewController(new BaseNaviViewController(shop), false);
        harness::waitUntil([&] { return BaseRequest::shared().runningCount() == 0; });
        // Lets the screen lay out its tables before rows are looked up and tapped.
        settle(1000);
        return shop;
    }
    // A medicine is a section of its own with a single row 0, so the section number is its
    // position in the chosen category. The row is scrolled into view without animation, so that it
    // can be tapped at once.
    void tapMedicine(QRVMedicineShopVc* shop, int section)
    {
        CTRightTable* column = shop->rightTableView();
        column->scrollToRowAtIndexPath(IndexPath { section, 0 }, platform::TableView::ScrollPosition::Top, false);
        harness::tap(column->cellForRowAtIndexPath(IndexPath { section, 0 }));
    }
    void tapCategory(QRVMedicineShopVc* shop, int section)
    {
        harness::tap(shop->dockTavleView()->cellForRowAtIndexPath(IndexPath { section, 0 }));
    }
    // In cart order, which is the order of adding.
    QList<int> cartIds(QRVMedicineShopVc* shop)
    {
        QList<int> ids;
        for (const auto& m : *shop->goodsM())
            ids << m->id;
        return ids;
    }
    // Needs an open sheet and an existing row. Unlike in the medicine table, the entries here are
    // rows of one section.
    CCGoodsCell* sheetRow(QRVMedicineShopVc* shop, int row)
    {
        return static_cast<CCGoodsCell*>(shop->goodsView()->tableView()->cellForRowAtIndexPath(IndexPath { 0, row }));
    }

    platform::ViewController* rootScreen = nullptr;
};

TEST_F(MedicineShopTest, AMedicineInTwoCategoriesIsOneEntry)
{
    QRVMedicineShopVc* shop = open();
    const auto sent = server().requestsTo("/quordoc/medicine/type");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("tenant_id"), "600101");
    ASSERT_EQ(shop->dockArray().size(), 4);
    // The first category is chosen by itself; the id the map lacks is left out.
    EXPECT_EQ(shop->dockTavleView()->selectedIndex(), 0);
    // Four ids less 999, which has no medicine behind it, leaves three.
    ASSERT_EQ(shop->rightTableView()->rightArray().size(), 3);
    EXPECT_FALSE(shop->badgeLab()->isVisible());
    EXPECT_EQ(shop->countLab()->text().contains("还未添加建议用药"), true);

    tapMedicine(shop, 0);
    EXPECT_EQ(cartIds(shop), QList<int>({ 101 }));
    EXPECT_TRUE(shop->badgeLab()->isVisible());
    EXPECT_EQ(shop->badgeLab()->text(), "1");
    EXPECT_TRUE(shop->countLab()->text().contains("已选择"));

    tapCategory(shop, 1);
    EXPECT_EQ(shop->dockTavleView()->selectedIndex(), 1);
    ASSERT_EQ(shop->rightTableView()->rightArray().size(), 2);
    // The second category holds 104 and 101. The tick of 101 came along from the first category,
    // and 104 was not chosen.
    EXPECT_FALSE(shop->rightTableView()->rightArray()[0]->isChecked);
    EXPECT_TRUE(shop->rightTableView()->rightArray()[1]->isChecked);
    harness::screenshot(window, "medicine_picker");

    // Unticked in the second category, the one entry goes.
    tapMedicine(shop, 1);
    // The cart knows the medicine by itself and not by category, so unticking it here removes what
    // was added there.
    EXPECT_TRUE(shop->goodsM()->isEmpty());
    EXPECT_FALSE(shop->badgeLab()->isVisible());
    tapCategory(shop, 0);
    EXPECT_FALSE(shop->rightTableView()->rightArray()[0]->isChecked);
}

TEST_F(MedicineShopTest, TheSheetSetsCountsAndTheBadgeCountsEntries)
{
    QRVMedicineShopVc* shop = open();
    // An empty cart opens nothing.
    harness::tap(shop->goodsBtn());
    EXPECT_FALSE(shop->goodsView());

    tapMedicine(shop, 0);
    // The cart now holds 101 and 102 in that order, which are rows 0 and 1 of the sheet.
    tapMedicine(shop, 1);
    harness::tap(shop->goodsBtn());
    ASSERT_TRUE(shop->goodsView());
    // The sheet slides in, so its geometry is final only after the animation and a little more.
    settle(GoodsView::kAnimationMs + 20);
    const QRect list = shop->goodsView()->tableView()->geometry();
    EXPECT_EQ(list.height(), 2 * CCGoodsCell::kHeight);
    // QRect::bottom() is y + height - 1; with the 1 added, the list ends exactly where the cart
    // bar begins.
    EXPECT_EQ(list.bottom() + 1, shop->goodsBackView()->y());
    EXPECT_NEAR(shop->goodsView()->backdropAlpha(), GoodsView::kBackdropAlpha, 0.01);
    // An entry starts at 1, so two taps give 3 and the four on the next row give 5. The row is
    // fetched anew for each tap, as a changed count may rebuild the cells.
    for (int i = 0; i < 2; ++i)
        harness::tap(sheetRow(shop, 0)->adjustBtn()->plusButton());
    for (int i = 0; i < 4; ++i)
        harness::tap(sheetRow(shop, 1)->adjustBtn()->plusButton());
    EXPECT_EQ(shop->goodsM()->at(0)->goodsCount, 3);
    EXPECT_EQ(shop->goodsM()->at(1)->goodsCount, 5);
    // Two entries, not the 3 + 5 = 8 packs they stand for.
    EXPECT_EQ(shop->badgeLab()->text(), "2");
    harness::screenshot(window, "medicine_picker_sheet");

    // The cart button closes an open sheet.
    harness::tap(shop->goodsBtn());
    // The view remains until its closing animation is over, and only then does the accessor give
    // null.
    settle(GoodsView::kAnimationMs + 20);
    EXPECT_FALSE(shop->goodsView());

    // Unticked and ticked again, the medicine is back at 1.
    tapMedicine(shop, 0);
    tapMedicine(shop, 0);
    // Unticking removed 101, and ticking it again put it behind 102. The old count of 3 went with
    // the removed entry.
    EXPECT_EQ(cartIds(shop), QList<int>({ 102, 101 }));
    EXPECT_EQ(shop->goodsM()->at(1)->goodsCount, 1);
}

TEST_F(MedicineShopTest, AStepperAtZeroRemovesTheEntryAndTheLastClosesTheSheet)
{
    QRVMedicineShopVc* shop = open();
    tapMedicine(shop, 2);
    harness::tap(shop->goodsBtn());
    settle(GoodsView::kAnimationMs + 20);
    // Kept from before the tap and read again before the sheet's closing animation runs.
    platform::NumberStepper* stepper = sheetRow(shop, 0)->adjustBtn();
    // From 1 to 0, which counts as removal; an empty cart then closes the sheet without a further
    // tap.
    harness::tap(stepper->minusButton());
    EXPECT_TRUE(shop->goodsM()->isEmpty());
    EXPECT_EQ(stepper->value(), 0);
    settle(GoodsView::kAnimationMs + 20);
    EXPECT_FALSE(shop->goodsView());
    // The tick in the medicine table has to follow a removal made in the sheet.
    EXPECT_FALSE(shop->rightTableView()->rightArray()[2]->isChecked);
    EXPECT_FALSE(shop->badgeLab()->isVisible());
}

TEST_F(MedicineShopTest, TheCardShowsTheIntroduction)
{
    QRVMedicineShopVc* shop = open();
    // Section 2 is 103, the medicine without an introduction, so the card shows its fallback text
    // at the small height.
    auto* row = static_cast<CTRightTableCell*>(shop->rightTableView()->cellForRowAtIndexPath(IndexPath { 2, 0 }));
    harness::tap(row->diassBtn());
    ASSERT_TRUE(shop->drugDetails());
    EXPECT_EQ(shop->drugDetails()->bodyLabel()->text(), "暂无介绍");
    EXPECT_EQ(shop->drugDetails()->card()->height(), DrugsDetailsVC::kSmallCardHeight);
    EXPECT_TRUE(harness::findByText(window, "   药品名称"));
    harness::screenshot(window, "medicine_picker_card");
    platform::Button* close = nullptr;
    // Searched by accessible name; if several matched, the last would be taken.
    for (auto* b : shop->drugDetails()->findChildren<platform::Button*>())
        if (b->accessibleName() == "关闭")
            close = b;
    ASSERT_TRUE(close);
    harness::tap(close);
    // Qt carries out a deleteLater() only when the deferred delete event is delivered, so it is
    // delivered here before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shop->drugDetails());

    // A long introduction makes the card grow with it.
    auto longer = std::make_shared<MedicineMod>();
    // Two characters repeated 120 times make 240, too many for the small card.
    longer->descriptions = QString("说明").repeated(120);
    // Built straight on the window, without the picker. The model is set before the view is laid
    // out, because the height depends on its text.
    auto* card = new DrugsDetailsVC(window);
    card->setMedModel(longer);
    card->initFristView();
    EXPECT_GT(card->card()->height(), DrugsDetailsVC::kSmallCardHeight);
    // The card ends 10 below the text; the 1 corrects QRect::bottom() as above.
    EXPECT_EQ(card->card()->height(), card->bodyLabel()->geometry().bottom() + 1 + 10);
    card->removeViewTap();
}

TEST_F(MedicineShopTest, ABarePickerAndAnEmptyCart)
{
    QRVMedicineShopVc* shop = open(false);
    const auto sent = server().requestsTo("/quordoc/medicine/type");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("tenant_id"), "0");
    harness::tap(shop->nextBtn());
    auto alerts = platform::AlertView::visibleAlerts();
    // An empty cart stops the next button with a question, so exactly one alert is up.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0]->message(), "您还未添加任何建议用药");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "添加建议用药");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "不建议用药");
    // Button 1 goes on without medicines, while button 0 is the choice to add some.
    harness::tap(alerts[0]->buttonAtIndex(1));
    settle(1000);
    auto* advice = qobject_cast<DoctorAdvisedVC*>(shop->navigationController()->topViewController());
    ASSERT_TRUE(advice);
    EXPECT_TRUE(advice->isSelect());
    // The pointers are compared, not the contents: both screens work on the same list, so a change
    // in one shows in the other.
    EXPECT_EQ(advice->dataList().get(), shop->goodsM().get());
}

} // namespace
