/*
 * Supplies the order data and the opened screen that the appointment detail tests start from. The
 * builders return JSON in the shape of the service's answer; openDetail signs in, registers that
 * JSON as the answer, pushes the screen and waits until it has parsed it. The test then works
 * through root, detail and the inherited nav, and answers alerts by button title.
 */
#pragma once

#include "Controllers/Orders/Detail/OrderDetail.h"
#include "Controllers/Orders/Detail/OrderMessagePaths.h"
#include "Controllers/Orders/Detail/QRVMessageViewController.h"
#include "OrdersFixture.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/NavigationController.h"

namespace orderstest {

// The answer for this path is registered by openDetail, so it differs from call to call.
inline constexpr auto kDetails = "/api/order/details";
inline constexpr auto kReadMessage = "/api/message/read-message";

// The type also picks the sender's name: 5 gives 王芳, 10 gives 李明, and other values give 赵管理.
// Passing {} for createdAt sends an empty time instead of the default one.
inline QJsonObject message(const QString& orderId, int type, const QString& content, const QString& hrefs = {},
    const QString& createdAt = "2016/03/05 09:30:00")
{
    return QJsonObject { { "order_id", orderId }, { "type", type }, { "content", content }, { "img_hrefs", hrefs },
        { "realname",
            type == 5        ? "王芳"
                : type == 10 ? "李明"
                             : "赵管理" },
        { "created_at", createdAt } };
}

// An appointment order as the service details it.
inline QJsonObject appointmentOrder(const QString& id, int status, int stars = 0)
{
    // The weight of 0 and the empty blood group are deliberate gaps in the patient's record, next
    // to fields that are filled.
    const QJsonObject appointment { { "start_time", "2016/03/05 09:30:00" }, { "end_time", "2016/03/05 10:00:00" },
        { "province", "北京市" }, { "city", "北京市" }, { "district", "朝阳区" }, { "address", "望京西路48号" },
        { "unit", "次" }, { "created_at", "2016/03/01 08:05:00" }, { "descriptions", "上门复诊，含一次血压测量。" },
        { "clinic", QJsonObject { { "id", 301 }, { "name", "望京云诊所" } } },
        { "doctor",
            QJsonObject { { "id", 101 }, { "realname", "李明" }, { "mobile", "13800000001" }, { "publish", 15 },
                { "title", "主治医师" }, { "hospital", "朝阳医院" }, { "projects", "内科" },
                { "superioritys", "高血压、糖尿病的长期管理。" } } },
        { "patients",
            QJsonObject { { "realname", "王芳" }, { "sex", 0 }, { "height", 165 }, { "weight", 0 }, { "blood", "" },
                { "birthday", "1985-06-12" }, { "mobile", "13911112222" },
                { "symptom", QJsonObject { { "descriptions", "头晕三天。" }, { "img_hrefs", "" } } } } } };
    // One star value goes into all three comments. The order has one line, which carries the
    // status, one message from the patient and an empty list of advice, so a test that needs
    // something else changes the returned object.
    return QJsonObject { { "id", id }, { "amount", 150 }, { "title", "上门复诊预约" },
        { "user", QJsonObject { { "realname", "王芳" }, { "mobile", "13911112222" } } },
        { "clinic_comment", QJsonObject { { "star", stars }, { "content", "环境很好" } } },
        { "doctor_comment", QJsonObject { { "star", stars }, { "content", "医生耐心" } } },
        { "service_comment", QJsonObject { { "star", stars }, { "content", "准时" } } },
        { "common_message", QJsonArray { message(id, 5, "请问需要空腹吗？") } }, { "advice_message", QJsonArray {} },
        { "order_item",
            QJsonArray { QJsonObject { { "id", 1 }, { "order_id", id }, { "type", 1 }, { "status", status },
                { "appointment", appointment } } } } };
}

// The appointment detail pushed over a plain root in the app's navigation stack.
class OrderDetailTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // Registered for every test, so that a read-message request from the screen gets a plain
        // successful answer with no data.
        server().on(kReadMessage, Answer::envelope(QJsonValue::Null));
    }

    // Can be called several times in one test: each call replaces the answer for the details and
    // builds a new root and stack, so callers pop the old detail first. The answer must be
    // registered before the push.
    OrderDetail* openDetail(bool doctor, const QJsonObject& order)
    {
        signIn(doctor);
        server().on(kDetails, Answer::envelope(order));
        root = new BaseViewController;
        nav = showInNavigation(root);
        detail = new OrderDetail;
        detail->setOrderId(order.value("id").toString());
        nav->pushViewController(detail, false);
        // An EXPECT, since ASSERT returns without a value and does not compile in a function that
        // returns a pointer. After a timeout the test therefore carries on.
        EXPECT_TRUE(harness::waitUntil([&] { return detail && detail->orderItem().has_value(); }));
        settle(600);
        return detail;
    }

    // Null when no navigation stack has been shown yet.
    platform::ViewController* top() const { return nav ? nav->topViewController() : nullptr; }

    // Taps the button of the alert on screen with that title.
    void answerAlert(const QString& buttonTitle)
    {
        // Works on the first visible alert. A missing alert ends this helper but not the calling
        // test.
        ASSERT_FALSE(platform::AlertView::visibleAlerts().isEmpty());
        platform::AlertView* alert = platform::AlertView::visibleAlerts().first();
        // The tap waits until the alert has finished appearing, with 50 ms to spare; the same
        // pause after the tap lets it disappear before the test looks at the screen.
        settle(platform::AlertView::kAnimationMs + 50);
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            if (alert->buttonTitleAtIndex(i) == buttonTitle) {
                harness::tap(alert->buttonAtIndex(i));
                settle(platform::AlertView::kAnimationMs + 50);
                // Leaves at once, since the alert may no longer exist after its button was tapped.
                return;
            }
        FAIL() << "no button " << buttonTitle.toStdString();
    }

    // Returns null when no widget has the text, which tests also use to show that something is
    // absent.
    QWidget* shown(const QString& text) { return harness::findByText(window, text); }

    // Both are QPointers, so they become null instead of dangling if the navigation deletes a
    // screen.
    QPointer<BaseViewController> root;
    QPointer<OrderDetail> detail;
};

} // namespace orderstest
