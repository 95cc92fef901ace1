/*
 * Covers the gift list: how its cards look, where their buttons lead and when it reads the server
 * again. open pushes the list with the fixture's doctor and returns once its request has been
 * answered, so tests register the list answer first. Later reads start from a pull to refresh or
 * from the submission notification, and the tests replace the answer before triggering them.
 */
#include "Controllers/Gift/GiftCell.h"
#include "Controllers/Gift/GiftVC.h"
#include "Controllers/Gift/GiftViewController.h"
#include "GiftFixture.h"
#include "Platform/ui/Button.h"

namespace gifttest {
namespace {

class GiftListTest : public GiftTest {
protected:
    GiftVC* open()
    {
        // Counted before the push, so the wait is for this list's own request even if the path was
        // asked earlier.
        const qsizetype before = requestCount("/api/gift/list");
        auto* list = new GiftVC;
        list->docModel = doctor;
        push(list);
        EXPECT_TRUE(waitForRequests("/api/gift/list", before + 1));
        quiet();
        return list;
    }
    // Each gift has a section of its own with a single row, so the section number is the gift's
    // index. Gives null if no such cell is there.
    static GiftCell* cardAt(GiftVC* list, int section)
    {
        return qobject_cast<GiftCell*>(list->baseTable()->cellForRowAtIndexPath({ section, 0 }));
    }
};

TEST_F(GiftListTest, BothCardStatesOpenTheDeskCardAndALongDescriptionGrowsTheCard)
{
    const QString longText = QString(QStringLiteral("精美的水晶摆台，")).repeated(12);
    server().on("/api/gift/list", Answer::envelope(QJsonArray { gift(1, 0), gift(2, 1, longText) }));
    // The second gift is already claimed, and its desk page fetches the request when it opens.
    server().on("/api/gift/details", Answer::envelope(request(4)));
    GiftVC* list = open();
    harness::screenshot(window, "gift-list");
    EXPECT_EQ(server().requestsTo("/api/gift/list").last().field("access_token"), "tok-1");
    ASSERT_EQ(list->dataList().size(), 2);

    GiftCell* free = cardAt(list, 0);
    GiftCell* claimed = cardAt(list, 1);
    ASSERT_TRUE(free && claimed);
    EXPECT_EQ(free->receiveBtn->title(), "免费领取礼品");
    EXPECT_EQ(claimed->receiveBtn->title(), "已领取");
    // A description shorter than the picture leaves the line 10 below the picture.
    EXPECT_EQ(free->lineView->y(), free->headImgView->geometry().bottom() + 1 + 10);
    // Here the description is taller than the picture, so the line follows the text instead, with
    // the same gap of 10.
    EXPECT_EQ(claimed->lineView->y(), claimed->subTitleLab->geometry().bottom() + 1 + 10);
    EXPECT_GT(claimed->height(), free->height());
    // The height the table reserves must match the grown cell, or the cards would overlap or leave
    // a gap.
    EXPECT_EQ(list->baseTable()->rectForRowAtIndexPath({ 1, 0 }).height(), claimed->height());

    // Section 0 holds gift 1 and section 1 gift 2, hence the section + 1 below. The cell is looked
    // up again on each round instead of being kept across the push and pop.
    for (int section : { 0, 1 }) {
        harness::tap(cardAt(list, section)->receiveBtn);
        harness::processEvents();
        auto* desk = top<GiftViewController>();
        ASSERT_TRUE(desk) << section;
        EXPECT_EQ(desk->docGiftModel.id, section + 1);
        EXPECT_EQ(desk->docModel.realname, "李明");
        nav->popViewController(false);
        quiet();
    }
}

TEST_F(GiftListTest, AFailedAnswerShowsItsTextAndStillTakesItsList)
{
    server().on("/api/gift/list", Answer::envelope(QJsonArray { gift(1, 0) }));
    GiftVC* list = open();
    ASSERT_EQ(list->dataList().size(), 1);
    // A failed answer that carries a list still replaces the shown one, while one without data
    // empties it. The second case also has no message, so the fixed text appears instead.
    const struct {
        Answer answer;
        const char* hud;
        qsizetype gifts;
    } cases[] = {
        { Answer::envelope(QJsonArray { gift(3, 0) }, 500, "礼品已下架"), "礼品已下架", 1 },
        { Answer::envelope(QJsonValue::Undefined, 500, ""), "网络过慢，请稍候重试", 0 },
    };
    for (const auto& c : cases) {
        // The previous case's text has to be gone first, or it could be mistaken for this one's.
        clearHuds();
        server().on("/api/gift/list", c.answer);
        list->headerRereshing();
        quiet();
        EXPECT_TRUE(harness::hintHudTexts().contains(QString::fromUtf8(c.hud))) << c.hud;
        EXPECT_EQ(list->dataList().size(), c.gifts) << c.hud;
    }
}

TEST_F(GiftListTest, ASubmittedRequestReadsTheListAgain)
{
    server().on("/api/gift/list", Answer::envelope(QJsonArray { gift(1, 0) }));
    GiftVC* list = open();
    // The same gift, now claimed. The button can change its title only if the list is really read
    // again.
    server().on("/api/gift/list", Answer::envelope(QJsonArray { gift(1, 1) }));
    const qsizetype before = requestCount("/api/gift/list");
    postChangeGoodAt();
    ASSERT_TRUE(waitForRequests("/api/gift/list", before + 1));
    quiet();
    EXPECT_EQ(cardAt(list, 0)->receiveBtn->title(), "已领取");
}

} // namespace
} // namespace gifttest
