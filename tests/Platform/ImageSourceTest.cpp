/*
 * Drives the local camera picker with a fake camera. A shutter click must answer with the fed
 * frame, while the cancel button, an absent camera and one that fails to open must each answer
 * without a picture. One helper stages the whole exchange, and the test reads its nested optional.
 */
#include "Platform/ui/ImageSource.h"
#include "Platform/Services.h"
#include "support/FakeCamera.h"
#include "support/Harness.h"

#include <QPushButton>

namespace {

// The machine's camera as the picker's source: a still is the frame shown when the shutter is pressed.
class LocalCameraTest : public harness::AppTest {
protected:
    // The outer optional tells whether the completion ran, the inner one whether it brought a
    // picture. A cancel is a set outer value with an empty inner one; nullopt means no answer
    // came.
    std::optional<std::optional<QImage>> takeWith(fakes::FakeCamera::Kind kind, bool press)
    {
        auto camera = std::make_shared<fakes::FakeCamera>(kind);
        platform::Services::install<platform::Camera>(camera);
        QWidget host;
        host.resize(375, 603);
        std::optional<std::optional<QImage>> answer;
        platform::LocalImageSource().choose(platform::ImageSource::Kind::Camera, &host,
            [&](const std::optional<QImage>& picture) { answer = picture; });
        harness::processEvents();
        // A source may be missing, hence the check. The frame goes in before the click because the
        // still is whatever is shown at that moment.
        if (camera->source()) {
            QImage frame(64, 48, QImage::Format_RGB32);
            frame.fill(Qt::red);
            camera->source()->feed(frame);
        }
        // If no button has the caption, nothing is clicked and the answer must come from the
        // picker itself.
        for (QPushButton* button : host.findChildren<QPushButton*>())
            if (button->text() == (press ? QStringLiteral("拍照") : QStringLiteral("取消")))
                button->click();
        harness::processEvents();
        return answer;
    }
};

TEST_F(LocalCameraTest, ShutterTakesTheShownFrameAndEveryOtherEndIsACancel)
{
    const auto still = takeWith(fakes::FakeCamera::Kind::Working, true);
    ASSERT_TRUE(still && *still);
    EXPECT_EQ((*still)->size(), QSize(64, 48));
    EXPECT_EQ((*still)->pixelColor(5, 5), QColor(Qt::red));

    for (const auto& [kind, press] :
        { std::pair { fakes::FakeCamera::Kind::Working, false }, std::pair { fakes::FakeCamera::Kind::Absent, true },
            std::pair { fakes::FakeCamera::Kind::FailsToOpen, true } }) {
        const auto answer = takeWith(kind, press);
        ASSERT_TRUE(answer);
        EXPECT_FALSE(*answer);
    }
}

} // namespace
