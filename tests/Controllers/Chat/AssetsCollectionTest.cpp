/*
 * Checks the strip of pictures shown in a chat: its layout with and without the reply header, the
 * order in which pictures count as selected, and the avatar's fallback. Each test obtains its
 * controller from strip(), which fixes the screen size and the contents before the view loads, and
 * then reads geometry or taps cells. The pictures are painted in memory, so no image files are
 * needed.
 */
#include "Controllers/Chat/AssetsCollectionVC.h"
#include "Platform/Services.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "support/Harness.h"

#include <QLabel>
#include <QPainter>

using namespace platform;

namespace {

// Colours repeat after five pictures; the sixth looks like the first.
QList<PhotoPickerItem> pictures(int count)
{
    QList<PhotoPickerItem> items;
    const QColor colours[] = { QColor(220, 90, 80), QColor(80, 160, 220), QColor(240, 190, 60), QColor(90, 180, 110),
        QColor(150, 110, 200) };
    for (int i = 0; i < count; ++i) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(colours[i % 5]);
        // The temporary painter ends with this statement, so the image is no longer being painted
        // on when it is stored in the item.
        QPainter(&image).fillRect(20, 60, 120, 40, Qt::white);
        items << PhotoPickerItem { image };
    }
    return items;
}

class AssetsCollection : public harness::AppTest {
protected:
    // Order matters here: the screen is installed first because the layout follows its width, and
    // the contents are set before the view loads. The caller owns the controller, while the
    // installed screen stays in Services until it is replaced.
    std::unique_ptr<AssetsCollectionVC> strip(
        int count, bool reply, int screenWidth = 375, const QString& atImgurl = QString())
    {
        Services::install<MainScreen>(std::make_shared<MainScreen>(QSize(screenWidth, 667), std::nullopt));
        auto made = std::make_unique<AssetsCollectionVC>();
        made->setImages(pictures(count));
        made->setIsReply(reply);
        made->setAtImgurl(atImgurl);
        made->resize(screenWidth, 230);
        made->loadViewIfNeeded();
        made->show();
        return made;
    }
};

TEST_F(AssetsCollection, GridFollowsTheScreenWidthAndTheHeader)
{
    struct Case {
        int count;
        bool reply;
        int gridTop, gridHeight;
    };
    // With the header, 55 high, the grid starts 5 below it at 60; without it, at 5. Five pictures
    // need two rows: 5 + 67.5 + 10 + 67.5 + 5 = 155. No pictures give a height of 0.
    for (const Case& c : { Case { 5, true, 60, 155 }, Case { 5, false, 5, 155 }, Case { 0, false, 5, 0 } }) {
        auto vc = strip(c.count, c.reply, 320);
        CollectionView* grid = vc->collectionView();
        EXPECT_EQ(grid->geometry(), QRect(0, c.gridTop, 320, c.gridHeight)) << c.count << c.reply;
        EXPECT_EQ(vc->atView()->isVisibleTo(vc.get()), c.reply);
        EXPECT_EQ(vc->atView()->geometry(), QRect(0, 0, 320, 55));
        EXPECT_EQ(grid->visibleCells().size(), c.count);
        if (c.count) {
            // At a width of 320, (320 - 50) / 4 = 67.5. Item 4 therefore opens the second row, at
            // 82.5.
            EXPECT_EQ(grid->frameForItem(0), QRectF(5, 5, 67.5, 67.5));
            EXPECT_EQ(grid->frameForItem(4).top(), 5 + 67.5 + 10);
        }
        // The hairline over the strip comes only with pictures.
        int hairlines = 0;
        for (QWidget* child : vc->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            hairlines += child->geometry() == QRect(0, 0, 320, 1);
        EXPECT_EQ(hairlines, c.count ? 1 : 0) << c.count;
        // Pictures start out marked, so the initial selection is as long as the list.
        EXPECT_EQ(vc->selectAsstes().size(), c.count);
    }
}

TEST_F(AssetsCollection, TapsToggleMarksAndAPictureMarkedAgainGoesLast)
{
    auto vc = strip(4, true);
    harness::screenshot(vc.get(), QStringLiteral("chat_strip_reply"));
    CollectionView* grid = vc->collectionView();
    // From 0, 1, 2, 3 the first tap removes 0, the second removes 2, leaving 1, 3, and the third
    // appends 0 at the end.
    for (int item : { 0, 2, 0 })
        harness::tap(grid->cellForItemAtIndexPath(item));
    EXPECT_EQ(vc->selectAsstes(), (QList<int> { 1, 3, 0 }));
    harness::screenshot(vc.get(), QStringLiteral("chat_strip_reply_unmarked"));

    int cancels = 0;
    vc->setDisMissBlcok([&] { ++cancels; });
    harness::tap(harness::findByText(vc->atView(), QStringLiteral("取消")));
    EXPECT_EQ(cancels, 1);

    auto plain = strip(5, false);
    harness::screenshot(plain.get(), QStringLiteral("chat_strip"));
}

TEST_F(AssetsCollection, AMissingOrUnloadableAvatarShowsThePlaceholder)
{
    const QImage placeholder = imageNamed(QStringLiteral("user_24")).toImage();
    for (const QString& address : { QString(), server().baseUrl() + QStringLiteral("/avatars/gone.png") }) {
        auto vc = strip(1, true, 375, address);
        if (!address.isEmpty()) {
            // Waits for the request to arrive and then for the server to finish, so that the
            // failed download, and not just the state before it, is what gets compared.
            ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/avatars/gone.png").isEmpty(); }));
            ASSERT_TRUE(waitForServerIdle());
        }
        QLabel* avatar = nullptr;
        // The avatar is found by its exact frame in the header.
        for (QLabel* label : vc->atView()->findChildren<QLabel*>())
            if (label->geometry() == QRect(40, 10, 35, 35))
                avatar = label;
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->pixmap().toImage(), placeholder) << address.toStdString();
    }
}

} // namespace
