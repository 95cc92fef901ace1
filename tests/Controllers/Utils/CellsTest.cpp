/*
 * Checks the heights, hairlines and soft edges of the table cells, first on single cells and then
 * in a whole list. Expected text heights are measured at run time with the app's own font, so the
 * checks follow whatever font the machine supplies. The screen is a shared service, and tests that
 * depend on its size replace it before they build a cell. In the list test the table takes row
 * heights from one cell and shows another, so both must be filled from the same model to agree.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Cells/BaseCell.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Cells/OneLabelCell.h"
#include "Controllers/Utils/Cells/SubDetailCell.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TableView.h"
#include "support/Harness.h"

#include <climits>

namespace {

// Gives the height a word-wrapped text needs at the given width; the tests add the fixed margins
// to it.
int measuredHeight(const QString& text, int fontSize, int width)
{
    // The rectangle is practically without a bottom, so only the width limits the text. Half of
    // INT_MAX leaves room for coordinate sums that would overflow at the full value.
    return QFontMetrics(AppStyle::systemFont(fontSize))
        .boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, text)
        .height();
}

std::shared_ptr<ClinicModel> clinic(const QString& name, const QString& address)
{
    auto c = std::make_shared<ClinicModel>();
    c->name = name;
    c->address = address;
    return c;
}

class CellsTest : public harness::AppTest {
protected:
    // Replaces the screen for the code that runs afterwards, so call it before building the cell
    // under test. The size in points and the pixel mode are separate, and a mode of nullopt stands
    // for a screen that reports none.
    void useScreen(QSize points, std::optional<QSize> mode)
    {
        platform::Services::install<platform::MainScreen>(std::make_shared<platform::MainScreen>(points, mode));
    }
    // Counts the layers below the cell in the widget tree. A soft edge is parented to the cell's
    // parent and is therefore not included.
    int layerCount(const BaseCell& cell) { return int(cell.findChildren<BaseCellLayer*>().size()); }
};

TEST_F(CellsTest, TopLineComesAndGoesAsOneHairline)
{
    BaseCell cell;
    cell.resize(375, 60);
    cell.displayTopLine(true);
    // The second call must reuse the first layer; a new one for each call would make the count
    // below 2.
    cell.displayTopLine(true);
    ASSERT_NE(cell.topLineLayer(), nullptr);
    EXPECT_TRUE(cell.topLineLayer()->isAttached());
    // Half a point is one pixel on the default screen, which has 750 pixels for 375 points.
    EXPECT_EQ(cell.topLineLayer()->frame(), QRectF(0, 0, 375, 0.5));
    EXPECT_EQ(cell.topLineLayer()->colorAt(0), QColor(207, 200, 188));
    EXPECT_EQ(layerCount(cell), 1);
    cell.displayTopLine(false);
    // Hiding only detaches the layer. The object stays, so the pointer can still be read here.
    EXPECT_FALSE(cell.topLineLayer()->isAttached());
}

TEST_F(CellsTest, BottomLineOrSoftEdgeByRowAndScreen)
{
    // The first three fields are the arguments of displayBottomLine, the last two what must then
    // be attached.
    struct Case {
        bool show, isLast, drawShadow;
        bool line, edge;
    };
    // The rows fit one rule: the edge appears when drawShadow is set and the row is last or show
    // is off; the line appears when show is set and the edge does not. For example, show and
    // isLast without drawShadow give the line.
    const Case cases[] = {
        { true, true, true, false, true }, // the last row: the soft edge in place of the line
        { true, false, true, true, false },
        { false, false, true, false, true }, // the edge although the row is not last
        { false, false, false, false, false },
        { true, true, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.show << c.isLast << c.drawShadow);
        // A fresh parent for each case keeps layers of the previous one out of the checks. It owns
        // the cell, which is why the cell is on the heap.
        QWidget table;
        auto* cell = new BaseCell;
        cell->setParent(&table);
        cell->setGeometry(0, 100, 375, 50);
        cell->displayBottomLine(c.show, c.isLast, c.drawShadow);
        // A layer that was never needed may be null, so the pointer is tested before its state;
        // null counts as not attached.
        EXPECT_EQ(cell->bottomLineLayer() && cell->bottomLineLayer()->isAttached(), c.line);
        EXPECT_EQ(cell->shadowLayer() && cell->shadowLayer()->isAttached(), c.edge);
        if (c.line) {
            // The default screen is the 750 × 1334 phone: the line starts a whole point above the edge.
            EXPECT_EQ(cell->bottomLineLayer()->frame(), QRectF(0, 49, 375, 0.5));
        }
        if (c.edge) {
            BaseCellLayer* edge = cell->shadowLayer();
            // The frame is in the cell's coordinates, so it starts at the cell's height of 50. The
            // widget's geometry is in the table's: 100 + 50 = 150.
            EXPECT_EQ(edge->frame(), QRectF(0, 50, 375, 1));
            EXPECT_EQ(edge->parentWidget(), &table) << "it lies below the cell, in the cell's parent";
            EXPECT_EQ(edge->geometry(), QRect(0, 150, 375, 1));
            // The colour is read at heights in the cell's coordinates: white at 153 of 255 at the
            // top of the edge, fading to nothing one point lower.
            EXPECT_EQ(edge->colorAt(50), QColor(255, 255, 255, 153));
            EXPECT_EQ(edge->colorAt(51).alpha(), 0);
        }
    }
}

TEST_F(CellsTest, SoftEdgeFollowsItsCellAndKeepsItsFirstFrame)
{
    QWidget table;
    table.resize(375, 400);
    auto* cell = new BaseCell;
    cell->setParent(&table);
    cell->setGeometry(0, 0, 375, 44);
    table.show();
    cell->displayBottomLine(true, true);
    cell->move(0, 88);
    // The edge is no child of the cell, so Qt does not move it along; the cell has to. Its new top
    // is 88 + 44 = 132.
    EXPECT_EQ(cell->shadowLayer()->geometry(), QRect(0, 132, 375, 1));
    cell->resize(375, 80);
    cell->displayBottomLine(true, true);
    // The cell is now 80 high, yet the frame still starts at 44: asking for the edge again does
    // not lay it out anew.
    EXPECT_EQ(cell->shadowLayer()->frame(), QRectF(0, 44, 375, 1));
    cell->displayBottomLine(true, false);
    EXPECT_FALSE(cell->shadowLayer()->isAttached());
    EXPECT_TRUE(cell->bottomLineLayer()->isAttached());
    // Qt deletes a widget's children with it, but the edge belongs to the table, so the cell must
    // remove it itself.
    delete cell;
    EXPECT_TRUE(table.findChildren<BaseCellLayer*>().isEmpty()) << "the edge goes with its cell";
}

// The size in points stays the same throughout, so only the pixel mode decides. In a 44-point cell
// the line starts at 44 - 0.5 = 43.5 on the devices 640 pixels wide and at 44 - 1 = 43 on the
// others. A mode of 2048 × 1536 counts as 640 × 960, and no mode as 375 × 480.
TEST_F(CellsTest, RetinaFourInchScreensDrawTheBottomLineHalfAPointUp)
{
    struct Case {
        std::optional<QSize> mode;
        QSize device;
        qreal lineTop;
    };
    for (const Case& c :
        { Case { QSize(640, 1136), QSize(640, 1136), 43.5 }, Case { QSize(750, 1334), QSize(750, 1334), 43 },
            Case { QSize(2048, 1536), QSize(640, 960), 43.5 }, Case { std::nullopt, QSize(375, 480), 43 } }) {
        useScreen(QSize(375, 667), c.mode);
        EXPECT_EQ(BaseCell::currentDeviceScreen(), c.device);
        BaseCell cell;
        cell.resize(375, 44);
        cell.displayBottomLine(true, false);
        EXPECT_EQ(cell.bottomLineLayer()->frame().top(), c.lineTop);
    }
}

TEST_F(CellsTest, SelfSizingCellsAreAsTallAsTheirText)
{
    SubDetailCell cell;
    const QString name = QStringLiteral("仁和堂云诊所");
    const QString shortAddress = QStringLiteral("北京市朝阳区建国路88号");
    cell.setClinicModel(clinic(name, shortAddress));
    // The label wraps at 355 points, 20 less than the 375 of the row.
    const int nameHeight = measuredHeight(name, 17, 355);
    // From the top: a margin of 10, the name, a gap of 5, the address and a margin of 10.
    EXPECT_EQ(cell.height(), 10 + nameHeight + 5 + measuredHeight(shortAddress, 14, 355) + 10);
    EXPECT_EQ(cell.subTitleLab()->y(), 10 + nameHeight + 5);
    EXPECT_EQ(cell.titleLab()->palette().color(QPalette::WindowText), QColor(27, 27, 27));
    EXPECT_EQ(cell.subTitleLab()->palette().color(QPalette::WindowText), QColor(112, 112, 112));
    const int oneLine = cell.height();

    const QString longAddress = QStringLiteral("北京市朝阳区建国路88号现代城SOHO大厦A座2201室，"
                                               "地铁一号线大望路站B口出向东步行三百米路北即到");
    // The same cell is filled again, as happens when a table reuses it, so the height must be
    // worked out anew. The tags in the name count as ordinary characters, both in the measured
    // height and on screen.
    cell.setClinicModel(clinic(QStringLiteral("<b>仁和堂</b>"), longAddress));
    EXPECT_GT(cell.height(), oneLine);
    EXPECT_EQ(cell.height(),
        10 + measuredHeight(QStringLiteral("<b>仁和堂</b>"), 17, 355) + 5 + measuredHeight(longAddress, 14, 355) + 10);
    EXPECT_EQ(cell.titleLab()->textFormat(), Qt::PlainText);

    OneLabelCell row;
    const QString text
        = QStringLiteral("请在每周一至周五的门诊时间内接诊，超时未接诊的订单将自动退回给患者，请留意消息提醒。");
    row.setTitle(text);
    const int labelBottom = 10 + measuredHeight(text, 17, 355);
    // QRect::bottom() is the last row inside the rectangle, one less than y + height, hence the +
    // 1.
    EXPECT_EQ(row.titleLab()->geometry().bottom() + 1, labelBottom);
    EXPECT_EQ(row.height(), labelBottom + 10);
    // QRectF::bottom() is the true y + height. The line thus ends half a point above the row's
    // lower edge at labelBottom + 10.
    EXPECT_EQ(row.bottomLineFrame().bottom(), labelBottom + 9.5);
    EXPECT_EQ(row.topLine()->geometry(), QRect(0, 0, 375, 1));
}

TEST_F(CellsTest, ClinicPreviewValueEndsAtItsScreensRightMargin)
{
    // The right margin depends on the screen: 30 points at widths 375 and 320, but 35 at 414. The
    // cell is never resized here, so it must take its width from the installed screen.
    for (const auto& [width, right] : { std::pair { 375, 345 }, std::pair { 414, 379 }, std::pair { 320, 290 } }) {
        useScreen(QSize(width, 667), QSize(width, 667) * 2);
        ClinicPreViewTableViewCell cell;
        EXPECT_EQ(cell.stateLab()->geometry().right() + 1, right) << width;
        EXPECT_EQ(cell.titleL()->geometry(), QRect(20, 0, 100, 44));
        EXPECT_EQ(cell.stateLab()->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(cell.height(), 44);
    }
}

// A list of clinics as the clinic screens show it: self-sized rows, hairlines, the soft last edge.
class ClinicList final : public QObject, public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    QList<std::shared_ptr<ClinicModel>> clinics;

    int numberOfRowsInSection(platform::TableView*, int) override { return int(clinics.size()); }
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& ip) override
    {
        // The cast holds because SubDetailCell is the type registered under this identifier.
        auto* cell = static_cast<SubDetailCell*>(
            table->dequeueReusableCell(QString::fromLatin1(SubDetailCell::kReuseIdentifier), ip));
        cell->setClinicModel(clinics[ip.row]);
        // Both line calls are made for each row, also to switch a line off, since a dequeued cell
        // may still carry the state of another row.
        cell->displayTopLine(ip.row == 0);
        cell->displayBottomLine(true, ip.row == clinics.size() - 1);
        return cell;
    }
    int heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& ip) override
    {
        // A temporary cell does the measuring. It must get the same model as the cell shown for
        // this row, or the row and its cell would differ in height.
        SubDetailCell sizing;
        sizing.setClinicModel(clinics[ip.row]);
        return sizing.height();
    }
};

TEST_F(CellsTest, AListOfClinicsLooksRight)
{
    QWidget screen;
    screen.resize(375, 500);
    screen.setAutoFillBackground(true);
    QPalette pal = screen.palette();
    pal.setColor(QPalette::Window, AppStyle::kBackground);
    screen.setPalette(pal);
    auto* table = new platform::TableView(platform::TableView::Style::Plain, &screen);
    table->setGeometry(0, 20, 375, 480);
    table->setBackgroundColor(AppStyle::kBackground);
    // The cells draw their own hairlines, so the table's separators would double them.
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // The table needs this factory before the reload, because the data source dequeues its cells
    // by this identifier.
    table->registerCell(QString::fromLatin1(SubDetailCell::kReuseIdentifier), [] { return new SubDetailCell; });
    ClinicList list;
    list.clinics = { clinic(QStringLiteral("仁和堂云诊所"), QStringLiteral("北京市朝阳区建国路88号")),
        clinic(QStringLiteral("康宁中医诊所"),
            QStringLiteral("上海市徐汇区漕溪北路18号实业大厦3楼，徐家汇地铁站11号口出门即到")),
        clinic(QStringLiteral("同心社区医院"), QStringLiteral("广州市天河区体育西路103号")) };
    table->setDataSource(&list);
    table->setDelegate(&list);
    screen.show();
    table->reloadData();
    harness::processEvents();
    ASSERT_EQ(table->visibleCells().size(), 3);
    auto* last = static_cast<SubDetailCell*>(table->cellForRowAtIndexPath({ 0, 2 }));
    // Compares the height the delegate measured with the height the shown cell gave itself.
    EXPECT_EQ(last->height(), table->rectForRowAtIndexPath({ 0, 2 }).height());
    ASSERT_NE(last->shadowLayer(), nullptr);
    // Qt reports a widget as visible only when its ancestors are shown too, so this needs
    // screen.show() above.
    EXPECT_TRUE(last->shadowLayer()->isVisible());
    harness::screenshot(&screen, QStringLiteral("clinic_cells"));
}

} // namespace
