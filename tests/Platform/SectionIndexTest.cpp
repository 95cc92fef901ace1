/*
 * Lays a strip of letters over a table and checks that tapping a letter scrolls the table to the
 * matching section. The strip is a child of the table, takes its titles and a title-to-section
 * function from the test, and sets the table's content offset when tapped. The table in turn pulls
 * its rows and headers from one model object that is both data source and delegate.
 */
#include "support/Harness.h"

#include "Platform/ui/SectionIndexView.h"
#include "Platform/ui/TableView.h"

#include <QImage>

using platform::IndexPath;
using platform::SectionIndexView;
using platform::TableView;
using platform::TableViewCell;

namespace {

// Six sections of ten rows under headers.
struct Sections : QObject, platform::TableViewDataSource, platform::TableViewDelegate {
    int numberOfSectionsInTableView(TableView*) override { return 6; }
    int numberOfRowsInSection(TableView*, int) override { return 10; }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override { return new TableViewCell; }
    int heightForHeaderInSection(TableView*, int) override { return 20; }
    QWidget* viewForHeaderInSection(TableView*, int) override
    {
        auto* header = new QWidget;
        header->setAutoFillBackground(true);
        return header;
    }
};

class SectionIndexTest : public harness::WindowTest { };

TEST_F(SectionIndexTest, ALetterBringsItsSectionToTheTopAndTheStripStaysOnTop)
{
    Sections model;
    window->show();
    auto* table = new TableView(TableView::Style::Plain, window);
    table->setGeometry(0, 20, 375, 400);
    table->setDataSource(&model);
    table->setDelegate(&model);
    auto* index = new SectionIndexView(table);
    index->setColor(QColor(128, 128, 128));
    index->setBackgroundColor(Qt::transparent);
    index->setTrackingBackgroundColor(Qt::transparent);
    table->show();
    table->reloadData();
    // Without titles there is nothing to tap, so the strip stays hidden until some are set.
    EXPECT_TRUE(index->isHidden());
    index->setTitles({ "A", "B", "C", "#" });
    // "#" is the fourth title but leads to section 4 rather than 3, so the case { 3, 4 } fails if
    // the function is ignored.
    index->setSectionForTitle([](const QString& title, int i) { return title == "#" ? 4 : i; });
    ASSERT_FALSE(index->isHidden());
    // The rectangle is in the table's coordinates, so the top is 0 although the table itself sits
    // at 20.
    EXPECT_EQ(index->geometry(), QRect(375 - SectionIndexView::kWidth, 0, SectionIndexView::kWidth, 400));

    struct Case {
        int letter;
        int section;
    };
    for (const Case c : { Case { 2, 2 }, Case { 3, 4 }, Case { 0, 0 } }) {
        harness::tap(index, index->titleRect(c.letter).center());
        EXPECT_EQ(table->contentOffset().y(), table->rectForSection(c.section).top()) << c.letter;
        // The headers scrolled in are raised over the rows; the index is still the topmost.
        EXPECT_EQ(table->children().last(), index) << c.letter;
    }
    EXPECT_FALSE(index->isTracking());

    // The letters are drawn in their colour over a clear strip.
    const QImage strip = index->grab().toImage();
    bool grey = false;
    // Smoothed edges blend with the clear background, so the search asks for one pixel in the
    // exact colour and stops at the first.
    for (int y = 0; y < strip.height() && !grey; ++y)
        for (int x = 0; x < strip.width() && !grey; ++x)
            grey = strip.pixelColor(x, y) == QColor(128, 128, 128);
    EXPECT_TRUE(grey);

    // The strip follows the table's new size by itself, staying at the right edge over the full
    // height.
    table->resize(320, 300);
    EXPECT_EQ(index->geometry(), QRect(320 - SectionIndexView::kWidth, 0, SectionIndexView::kWidth, 300));
    index->setTitles({});
    EXPECT_TRUE(index->isHidden());
}

} // namespace
