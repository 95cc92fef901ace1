#include "Controllers/Utils/Widgets/LayoutButton.h"
#include "support/Harness.h"

namespace {

class LayoutButtonTest : public harness::AppTest { };

// Screens that hold a button as the platform's button still reach the layout button's own title and
// image, which it draws in their rectangles; the base button then draws no second title.
TEST_F(LayoutButtonTest, TitleAndImageSetThroughTheBaseButtonAreTheLayoutButtonsOwn)
{
    LayoutButton button;
    button.resize(120, 40);
    platform::Button& base = button;
    base.setTitle("分享");
    QPixmap image(10, 10);
    image.fill(Qt::red);
    base.setImage(image);
    EXPECT_EQ(button.title(), "分享");
    EXPECT_EQ(base.title(), "分享");
    EXPECT_FALSE(button.image().isNull());
    EXPECT_FALSE(base.image().isNull());
    EXPECT_FALSE(button.titleRect().isEmpty());
}

} // namespace
