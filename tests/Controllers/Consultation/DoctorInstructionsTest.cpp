/*
 * Checks the screen where a doctor composes instructions from ready-made phrases, with the phrase
 * list either answered or refused. open() registers that answer, shows the screen in a navigation
 * stack and waits until its loading is over; the tests then tap phrases or edit the text directly.
 * The rule under test is that a button's light follows the text, and that a phrase already in the
 * text isn't added again. Both tests end by moving on to the medicine picker.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Consultation/QRVDoctorInstructionsVc.h"
#include "Controllers/Consultation/QRVMedicineShopVc.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QScrollArea>
#include <QTextEdit>
#include <gtest/gtest.h>

using platform::Services;
using standin::Answer;

namespace {

class DoctorInstructionsTest : public harness::WindowTest {
protected:
    // EXPECT is used inside because GoogleTest's ASSERT macros need a function returning void. A
    // failed wait is therefore reported, yet the test goes on with the screen as it is.
    QRVDoctorInstructionsVc* open(const Answer& phrases)
    {
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), "token-1");
        server().on(endpoint::quordoc::advice::list, phrases);
        // Not needed by this screen itself, but by the picker that the next button opens.
        server().on(endpoint::quordoc::medicine::type, Answer::envelope(QJsonObject {}));
        screen = new QRVDoctorInstructionsVc;
        nav = showInNavigation(screen);
        EXPECT_TRUE(
            harness::waitUntil([&] { return !server().requestsTo(endpoint::quordoc::advice::list).isEmpty(); }));
        EXPECT_TRUE(waitForServerIdle());
        // Lets the delayed removal of the loading display run out, so it can't interfere with the
        // later check of the HUD.
        settle(BaseViewController::kLoadingDismissDelayMs + 100);
        return screen;
    }
    // An index outside the list counts as unlit, since value() gives null there.
    bool lit(int i) { return screen->cells().value(i) && screen->cells()[i]->btn->isSelected(); }

    // Guarded pointers, which turn null if the widgets are deleted.
    QPointer<QRVDoctorInstructionsVc> screen;
    QPointer<BaseNaviViewController> nav;
};

TEST_F(DoctorInstructionsTest, PhrasesLightWhileInTheTextAndAreNeverAddedTwice)
{
    open(Answer::envelope(QJsonArray { "多喝温水", "按时服药", "三天后复诊" }));
    ASSERT_EQ(screen->cells().size(), 3);
    // The status list keeps one entry per button.
    EXPECT_EQ(screen->btnStatusArray().size(), 3);

    harness::tap(screen->cells()[1]->btn);
    // The phrase is put in with a leading space, even into an empty text.
    EXPECT_EQ(screen->textView()->toPlainText(), " 按时服药");
    EXPECT_TRUE(lit(1));
    settle(1500);
    harness::screenshot(window, QStringLiteral("doctor_instructions_list"));
    // A phrase typed by hand counts as present: its button stays dark and the text unchanged.
    screen->textView()->setPlainText(screen->textView()->toPlainText() + "，多喝温水");
    // The phrase now stands after a comma, without the space a tap would have added, and is still
    // recognised as present.
    harness::tap(screen->cells()[0]->btn);
    EXPECT_EQ(Services::statusHud().form(), platform::StatusHud::Form::Info);
    EXPECT_EQ(Services::statusHud().text(), "不能添加重复的医嘱");
    EXPECT_EQ(screen->textView()->toPlainText(), " 按时服药，多喝温水");
    EXPECT_FALSE(lit(0));
    harness::tap(screen->cells()[1]->btn);
    // A second tap on a lit button neither repeats the phrase nor takes it out.
    EXPECT_EQ(screen->textView()->toPlainText(), " 按时服药，多喝温水");

    // Deleting a phrase by hand unselects its button.
    screen->textView()->setPlainText("多喝温水");
    // No tap came in between: the change of text alone puts the light out.
    EXPECT_FALSE(lit(1));

    harness::tap(screen->footer()->nextBtn);
    settle(800);
    EXPECT_NE(qobject_cast<QRVMedicineShopVc*>(nav->topViewController()), nullptr);
}

TEST_F(DoctorInstructionsTest, FailedPhraseListLeavesTheTextUsable)
{
    // The refusal carries no list, so there is nothing to build buttons or status entries from.
    open(Answer::envelope(QJsonValue::Undefined, 500, "服务器错误"));
    EXPECT_TRUE(screen->cells().isEmpty());
    EXPECT_TRUE(screen->btnStatusArray().isEmpty());
    // No phrase button anywhere; the text area and its next button are there and work.
    EXPECT_FALSE(harness::findByText(window, "多喝温水"));
    ASSERT_TRUE(screen->footer()->isVisible());
    ASSERT_TRUE(screen->textView()->isVisible());
    EXPECT_FALSE(screen->textView()->isReadOnly());
    // The tap gives the field the focus before the keys are typed.
    harness::tap(screen->textView());
    QTest::keyClicks(screen->textView(), QStringLiteral("rest"));
    EXPECT_EQ(screen->textView()->toPlainText(), "rest");
    ASSERT_TRUE(screen->footer()->nextBtn->isVisible());
    harness::tap(screen->footer()->nextBtn);
    settle(800);
    EXPECT_NE(qobject_cast<QRVMedicineShopVc*>(nav->topViewController()), nullptr);
}

} // namespace
