/*
 * Checks the screens that show gift data without changing it: the request details table, the card
 * preview and the sample picture. Each test fills the screen's model before pushing it, because
 * the views are expected to be complete once the push returns. The details test walks through the
 * rows and compares texts and heights, and the preview tests compare the frame at two screen
 * widths.
 */
#include "Controllers/Gift/DocGiftInfoView.h"
#include "Controllers/Gift/GiftDetailInfoVC.h"
#include "Controllers/Gift/GiftPreviewVC.h"
#include "Controllers/Gift/SampleVC.h"
#include "Controllers/Utils/Cells/LRCell.h"
#include "Controllers/Utils/Cells/OneLabelCell.h"
#include "GiftFixture.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TopAlignedLabel.h"

namespace gifttest {
namespace {

class DetailsPreviewTest : public GiftTest {
protected:
    GiftDetailInfoVC* openDetails(const QJsonObject& json)
    {
        auto* details = new GiftDetailInfoVC;
        details->docGiftGetModel.fillFromJson(json);
        return push(details);
    }
    // Reads a cell by its actual class: two texts for a left and right pair, one for a single
    // label. Any other cell, or none, gives an empty list and so fails the comparison.
    static QStringList texts(platform::TableViewCell* cell)
    {
        if (auto* lr = qobject_cast<LRCell*>(cell))
            return { lr->Llab->text(), lr->Rlab->text() };
        if (auto* one = qobject_cast<OneLabelCell*>(cell))
            return { one->title() };
        return {};
    }
};

TEST_F(DetailsPreviewTest, TheDetailsShowEveryRowAndTheWholeGoodAtText)
{
    const QString longText = QString(QStringLiteral("冠心病、高血压、心律失常的诊治，")).repeated(8);
    QJsonObject shipped = request(4, longText);
    // Empty courier fields must not remove their rows; the table below still expects both with an
    // empty right side.
    shipped.insert("express_name", "");
    shipped.insert("express_number", "");
    GiftDetailInfoVC* details = openDetails(shipped);
    harness::screenshot(window, "gift-details");
    platform::TableView* table = details->baseTable();
    EXPECT_EQ(
        details->headerAry(), QStringList({ "收货人姓名", "收货人联系电话", "收货地址", "擅长领域", "物流详情" }));
    // The headings are fixed: assigning a list of one leaves the five in place.
    details->setHeaderAry({ "别的" });
    EXPECT_EQ(details->headerAry().size(), 5);

    const struct {
        platform::IndexPath at;
        QStringList shown;
    } rows[] = {
        { { 0, 0 }, { "李明" } },
        { { 1, 0 }, { "13800000001" } },
        { { 2, 0 }, { "省", "北京市" } },
        { { 2, 1 }, { "市", "北京市" } },
        { { 2, 2 }, { "区", "朝阳区" } },
        { { 2, 3 }, { "朝阳路 88 号" } },
        { { 2, 4 }, { "100020" } },
        { { 3, 0 }, { longText } },
        { { 4, 0 }, { "快递公司", "" } },
        { { 4, 1 }, { "快递单号", "" } },
    };
    for (const auto& r : rows) {
        // The row is brought into view before its cell is asked for, as the table is longer than
        // one screen can be relied on to show.
        table->scrollToRowAtIndexPath(r.at, platform::TableView::ScrollPosition::Middle, false);
        harness::processEvents();
        EXPECT_EQ(texts(table->cellForRowAtIndexPath(r.at)), r.shown) << r.at.section << "/" << r.at.row;
        const int height = table->rectForRowAtIndexPath(r.at).height();
        // The good-at row takes its height from its content, so it is compared with its own cell.
        // The other rows are 44 high.
        if (r.at.section == 3)
            EXPECT_EQ(height, table->cellForRowAtIndexPath(r.at)->height());
        else
            EXPECT_EQ(height, 44);
    }
    // More than two plain rows, which shows that the long text really wrapped.
    EXPECT_GT(table->rectForRowAtIndexPath({ 3, 0 }).height(), 88);
}

TEST_F(DetailsPreviewTest, ThePreviewCardKeepsItsShapeOnANarrowScreen)
{
    // Installed before the preview is built. On 320 points, margins of 20 leave the card 280 wide.
    Services::install<platform::MainScreen>(std::make_shared<platform::MainScreen>(QSize(320, 568), QSize(640, 1136)));
    auto* preview = new GiftPreviewVC;
    preview->docModel = doctor;
    // A null text must end up as an empty label and not as a placeholder.
    preview->goodAtStr = QString();
    push(preview);
    ASSERT_TRUE(preview->docGiftInfoView());
    EXPECT_EQ(preview->docGiftInfoView()->geometry(), QRect(20, 20, 280, 397));
    EXPECT_EQ(preview->docGiftInfoView()->goodAtLab->text(), "");
    EXPECT_EQ(preview->docGiftInfoView()->docNameLab->text(), "李明");
}

TEST_F(DetailsPreviewTest, ThePreviewShowsTheTypedGoodAtText)
{
    auto* preview = new GiftPreviewVC;
    preview->docModel = doctor;
    preview->goodAtStr = QStringLiteral("冠心病、高血压、心律失常的诊治，心血管介入治疗。");
    push(preview);
    quiet();
    harness::screenshot(window, "gift-preview");
    EXPECT_EQ(preview->docGiftInfoView()->goodAtLab->text(), preview->goodAtStr);
    EXPECT_EQ(preview->docGiftInfoView()->geometry(), GiftPreviewVC::cardFrame(375));

    auto* sample = push(new SampleVC);
    // Scaled to a height of 603, the picture is 382 wide, 7 more than the screen. Integer division
    // puts it at x -3, so it sticks out on both sides.
    EXPECT_EQ(sample->imageView()->geometry(), QRect((375 - 603 * 320 / 504) / 2, 64, 603 * 320 / 504, 603));
    harness::screenshot(window, "gift-sample");
}

} // namespace
} // namespace gifttest
