/*
 * Checks the doctor detail page: the texts of its sample card, and that pressing the send button
 * changes its colour but opens nothing. Colours are read from the rendered button.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Groups/DoctorDetailVC.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "support/Harness.h"

#include <QApplication>

namespace {

class DoctorDetailTest : public harness::WindowTest { };

QColor pixelOf(QWidget* widget, QPoint at)
{
    // The grabbed image is in device pixels, so the point is scaled: at a ratio of 2, (4, 20)
    // becomes (8, 40).
    return widget->grab().toImage().pixelColor(at * widget->devicePixelRatioF());
}

TEST_F(DoctorDetailTest, ShowsTheSampleCardAndTheSendButtonOnlyTurnsPressedGreen)
{
    auto* page = new DoctorDetailVC;
    auto* nav = showInNavigation(page);
    harness::processEvents();
    harness::screenshot(window, QStringLiteral("doctor_detail"));

    EXPECT_EQ(page->sfzLab()->text(), QStringLiteral("身份证已认证"));
    EXPECT_EQ(page->yszgzLab()->text(), QStringLiteral("医师职业证已认证"));
    EXPECT_EQ(page->projectsLab()->text(), QStringLiteral("儿科"));
    EXPECT_EQ(page->titlelab()->text(), QStringLiteral("副主任医师"));
    EXPECT_FALSE(page->nameLab()->text().isEmpty());
    EXPECT_FALSE(page->headImgView()->pixmap().isNull());

    platform::Button* send = page->sendTextBtn();
    EXPECT_EQ(send->text(), QStringLiteral("发消息"));
    // Close to the left edge, where the background shows and not the caption in the middle.
    const QPoint corner(4, send->height() / 2);
    EXPECT_EQ(pixelOf(send, corner), AppStyle::kGreen);
    // The press is given in window coordinates, so the button's centre is mapped first.
    const QPoint at = send->mapTo(window.data(), QPoint(send->width() / 2, send->height() / 2));
    press(at);
    harness::processEvents();
    EXPECT_EQ(pixelOf(send, corner), AppStyle::kPressedGreen);
    release(at);
    harness::processEvents();
    EXPECT_EQ(pixelOf(send, corner), AppStyle::kGreen);
    // A complete tap leaves the page on top and the stack at one screen.
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

} // namespace
