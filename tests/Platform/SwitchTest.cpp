#include "Platform/ui/Switch.h"
#include "support/Harness.h"

#include <QSignalSpy>

namespace {

// A tap flips the switch and reports the new value; code sets it without a report, so a screen can
// put it back after a refusal without hearing its own change.
TEST(Switch, ATapReportsCodeDoesNot)
{
    QWidget window;
    window.resize(200, 100);
    auto* swich = new platform::Switch(&window);
    swich->move(20, 20);
    window.show();
    QSignalSpy changes(swich, &platform::Switch::valueChanged);
    EXPECT_EQ(swich->size(), QSize(51, 31));
    EXPECT_FALSE(swich->isOn());

    harness::tap(swich);
    EXPECT_TRUE(swich->isOn());
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes[0][0].toBool());

    swich->setOn(false);
    swich->setOn(true);
    EXPECT_TRUE(swich->isOn());
    EXPECT_EQ(changes.size(), 1);

    harness::tap(swich);
    EXPECT_FALSE(swich->isOn());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes[1][0].toBool());

    // The keyboard works it too.
    swich->setFocus();
    QTest::keyClick(swich, Qt::Key_Space);
    EXPECT_TRUE(swich->isOn());
    EXPECT_EQ(changes.size(), 3);

    // A disabled switch stays as it is.
    swich->setEnabled(false);
    harness::tap(swich);
    EXPECT_TRUE(swich->isOn());
    EXPECT_EQ(changes.size(), 3);
}

} // namespace
