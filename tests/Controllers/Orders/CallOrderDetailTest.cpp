/*
 * Checks the call order detail screen at two levels. The tests on CallOrderDetailTest push the
 * real screen into a navigation stack, feed it through a scripted server and then drive it by taps
 * and posted notifications. The tests on CallRowsTest fill single cells with models and read their
 * labels and heights, without a server or a screen. Both draw on callOrder, which builds one
 * order's JSON from an id, a type and a status. In the screen tests the server's answer has to be
 * in place before the action that triggers a fetch, and the waits that follow let the answer and
 * animations finish before anything is asserted.
 */
#include "Controllers/Consultation/DoctorAdvisedVC.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Controllers/Orders/Detail/QRVChargedCell.h"
#include "Controllers/Orders/Detail/QRVCommentsCell.h"
#include "Controllers/Orders/Detail/QRVOrderDetailHeaderCell.h"
#include "Controllers/Orders/Detail/QRVVipCommentCell.h"
#include "Controllers/Orders/Detail/QRVVipMessageCell.h"
#include "Controllers/Orders/Detail/VideoAudioOrderDetailVC.h"
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Models/Orders/OrderListState.h"
#include "OrderDetailFixture.h"
#include "Platform/ui/PhotoBrowser.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace orderstest;

namespace {

// QLabel::text() returns the markup of a rich text label, so that case goes through plainOf first
// and the expectations can be written as bare text.
QString plain(const QLabel* label)
{
    return label->textFormat() == Qt::RichText ? OrderRowText::plainOf(label->text()) : label->text();
}

// Builds a details answer with one order item. The numeric id 7033 and the token "rq-" plus the
// order id differ on purpose, so a test can tell which of them the screen passed on. The talk time
// is a string of seconds. The stored age of 31 and the birthday sit in separate patient records,
// which lets the header test show which one is used.
QJsonObject callOrder(const QString& id, int type, int status, const QString& advice = {},
    const QJsonArray& prescriptions = {}, const QJsonArray& messages = {})
{
    const QJsonObject appointment { { "id", 7033 }, { "request_token", "rq-" + id }, { "talk_time", "3725" },
        { "price", 20 }, { "tenant_id", 600101 },
        { "tenant", QJsonObject { { "name", "国大药房望京店" }, { "phone", "010-64700000" } } },
        { "patient", QJsonObject { { "name", "孙小雨" }, { "sex", 0 }, { "age", 31 } } },
        { "patients", QJsonObject { { "realname", "孙小雨" }, { "sex", 0 }, { "birthday", "1985/06/15 00:00:00" } } },
        { "advice", QJsonObject { { "doctor_advice", advice }, { "doctor_prescription", prescriptions } } },
        { "comments", QJsonObject { { "doctor_star", 5 }, { "doctor_content", "很耐心" }, { "service_star", 3 } } } };
    return QJsonObject { { "id", id }, { "user", QJsonObject { { "realname", "孙小雨" } } },
        { "common_message", messages },
        { "order_item",
            QJsonArray { QJsonObject { { "id", 7033 }, { "order_id", id }, { "type", type }, { "status", status },
                { "price", 20 }, { "unit", "10分钟" }, { "service_name", type == 5 ? "视频问诊" : "语音问诊" },
                { "created_at", "2016/12/15 12:51:00" }, { "appointment", appointment } } } } };
}

// Holds the steps shared by the screen tests. The controller is kept in a QPointer, so it reads as
// null once the screen has been destroyed instead of dangling between cases.
class CallOrderDetailTest : public OrderDetailTest {
protected:
    // Opens the screen the way a list row would: the row model carries just the id, and the
    // remaining data comes from the answer registered beforehand. orderType is the kind of list
    // tab and is independent of the type inside the order.
    VideoAudioOrderDetailVC* openCall(int orderType, const QJsonObject& order)
    {
        signIn(true);
        server().on(kDetails, Answer::envelope(order));
        root = new BaseViewController;
        nav = showInNavigation(root);
        call = new VideoAudioOrderDetailVC;
        call->setOrderType(orderType);
        OrderModel row;
        row.id = order.value("id").toString();
        call->setOrderModel(row);
        nav->pushViewController(call, false);
        // EXPECT is used because ASSERT needs a function returning void. The null check on call
        // guards against the screen going away during the wait.
        EXPECT_TRUE(harness::waitUntil([&] { return call && call->orderItem().has_value(); }));
        // Waits past the delayed removal of the loading indicator, so that later taps and
        // screenshots meet the finished screen.
        settle(BaseViewController::kLoadingDismissDelayMs + 800);
        return call;
    }
    // Asks the screen for a section's footer and returns the button inside it, or null when the
    // section has no footer view. The footer is hidden here, so callers must test the button with
    // isVisibleTo against an ancestor; isVisible would be false whatever the button's own state.
    platform::Button* footerButton(int section)
    {
        QWidget* footer = call->viewForFooterInSection(call->tableView(), section);
        if (!footer)
            return nullptr;
        footer->setParent(call); // owned for the test's span
        footer->hide();
        return footer->findChild<platform::Button*>();
    }

    QPointer<VideoAudioOrderDetailVC> call;
};

// Walks through tab kind, call type, status and advice, and checks the section count, the first
// footer's height and the button's visibility.
TEST_F(CallOrderDetailTest, SectionsAndAdviceButtonFollowTabKindAndStatus)
{
    struct Case {
        int orderType;
        int type;
        int status;
        const char* advice;
        int sections;
        int footer0;
        bool button;
    };
    // On the ended tab the button needs empty advice and a matching pair: type 5 with status 8, or
    // type 6 with status 6. The swapped pairs 5/6 and 6/8 give no button. There the footer is 64
    // high with the button and 10 without it, while the first row keeps 64 although it has no
    // footer view.
    const Case cases[] = {
        { OrderListState::ToServe, 5, 8, "", 1, 64, false }, // no footer views outside "已结束"
        { OrderListState::Ended, 5, 8, "", 5, 64, true },
        { OrderListState::Ended, 5, 8, "多喝水", 5, 10, false },
        { OrderListState::Ended, 6, 6, "", 5, 64, true },
        { OrderListState::Ended, 5, 6, "", 5, 10, false },
        { OrderListState::Ended, 6, 8, "", 5, 10, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orderType << "/" << c.type << "/" << c.status << "/" << c.advice);
        openCall(c.orderType, callOrder("V1", c.type, c.status, QString::fromUtf8(c.advice)));
        platform::TableView* table = call->tableView();
        EXPECT_EQ(table->numberOfSections(), c.sections);
        EXPECT_EQ(call->heightForFooterInSection(table, 0), c.footer0);
        platform::Button* button = footerButton(0);
        if (c.orderType != OrderListState::Ended) {
            EXPECT_EQ(button, nullptr);
            EXPECT_EQ(call->viewForFooterInSection(table, 4), nullptr);
        } else {
            // On the ended tab the button exists even when it is not offered; it is merely hidden.
            // The check is therefore on visibility, not on null.
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isVisibleTo(button->parentWidget()), c.button);
            EXPECT_EQ(button->property("tag").toInt(), VideoAudioOrderDetailVC::kAddAdviceTag);
            EXPECT_EQ(footerButton(4)->text(), "回复留言");
        }
        // Of the table's rows only the second meets this condition, so one picture is taken.
        if (c.orderType == OrderListState::Ended && c.button && c.type == 5)
            harness::screenshot(window, QStringLiteral("call_order_detail_ended_video"));
        nav->popToRootViewController(false);
        settle(600);
    }
}

// Follows the advice flow from the button to the refreshed order, once for each call type, because
// the two types hand over different identifiers.
TEST_F(CallOrderDetailTest, AdviceFlowGetsTheOrdersRecordAndTheButtonGoesAfterIt)
{
    struct Case {
        int type;
        int status;
        qint64 connectType;
        const char* token;
    };
    // Type 6 passes the item id as its token, "7033", with connect type 1. Type 5 passes the
    // appointment's request token, "rq-V2", with connect type 0.
    for (const Case& c : { Case { 6, 6, 1, "7033" }, Case { 5, 8, 0, "rq-V2" } }) {
        SCOPED_TRACE(c.type);
        openCall(OrderListState::Ended, callOrder("V2", c.type, c.status));
        harness::tap(harness::findByText(window, "添加医嘱与建议用药"));
        settle(800);
        auto* presented = qobject_cast<platform::NavigationController*>(nav->presentedViewController());
        ASSERT_NE(presented, nullptr);
        auto* advice = qobject_cast<QRVInstructionsVc*>(presented->topViewController());
        ASSERT_NE(advice, nullptr);
        EXPECT_EQ(advice->zoomModel()->connect_type, c.connectType);
        EXPECT_EQ(advice->zoomModel()->request_token, c.token);
        EXPECT_EQ(advice->zoomModel()->tenant_id, 600101);
        EXPECT_EQ(advice->zoomModel()->patient.name, "孙小雨");
        nav->dismissViewController(false);
        settle(600);

        // The submission ends the flow; the order comes back with its advice.
        const int before = requestCount(kDetails);
        server().on(kDetails, Answer::envelope(callOrder("V2", c.type, c.status, "多喝水")));
        Services::notifications().post(QString::fromLatin1(k_Notyfication_Complete_Advice));
        ASSERT_TRUE(waitForRequests(kDetails, before + 1));
        // The request reaching the server does not mean the screen has processed the answer, so
        // the model's state is awaited separately.
        ASSERT_TRUE(harness::waitUntil([&] { return !call->needsAdvice(); }));
        settle(BaseViewController::kLoadingDismissDelayMs + 800);
        EXPECT_EQ(call->heightForFooterInSection(call->tableView(), 0), 10);
        EXPECT_FALSE(footerButton(0)->isVisibleTo(call->footView()));
        nav->popToRootViewController(false);
        settle(600);
    }
}

// Covers the message section: which posted messages are added, and how tapping a picture opens the
// viewer.
TEST_F(CallOrderDetailTest, MessagesAppendOnlyForThisOrderAndPicturesOpenTheViewer)
{
    QStringList addresses;
    for (int i = 0; i < 3; ++i) {
        QImage picture(40, 40, QImage::Format_RGB32);
        // Hues 0, 100 and 200 make three distinguishable pictures, each served as PNG under its
        // own path.
        picture.fill(QColor::fromHsv(i * 100, 200, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        const QString path = QStringLiteral("/pictures/%1.png").arg(i);
        server().on(path, Answer::raw(png, "image/png"));
        addresses.push_back(server().baseUrl() + path);
    }
    openCall(OrderListState::Ended,
        callOrder("V3", 5, 8, {}, {}, QJsonArray { message("V3", 5, "看图", addresses.join(',')) }));
    platform::TableView* table = call->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(4), 1);

    const int before = requestCount(kDetails);
    // Sends the message as a converted record inside a QVariant, the form in which the screen's
    // observer receives it.
    const auto post = [](const QJsonObject& json) {
        Services::notifications().post(QString::fromLatin1(k_Notyfication_leaveMsg),
            QVariant::fromValue(BaseInfo::getIdentyInfoByJSONModel(json, RecordClass::of<MessageAdviceModel>())));
    };
    // The foreign message goes first. Starting from one row, the count must end at 2; it would be
    // 3 if the order id were ignored. No wait comes before the count, so the row has to be added
    // while the notification is being delivered.
    post(message("OTHER", 10, "别的订单"));
    post(message("V3", 10, "收到"));
    EXPECT_EQ(table->numberOfRowsInSection(4), 2);
    // Waiting for an idle server gives a possible refetch time to show up. An unchanged count then
    // means the new row came from the notification itself.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount(kDetails), before);

    table->scrollToRowAtIndexPath({ 4, 0 }, platform::TableView::ScrollPosition::Top, false);
    settle(100);
    auto* row = qobject_cast<QRVVipMessageCell*>(table->cellForRowAtIndexPath({ 4, 0 }));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->tiles().size(), 3);
    // Another event passes on up; the screen does not open the viewer for it.
    UIResponderRouter::routerEventWithName(row, "otherEvent", { { "imgurl", addresses } });
    EXPECT_EQ(MessageReadManager::defaultManager().photoBrowser(), nullptr);
    // The index is that of the tile in the row. Tapping the last of three must open the viewer
    // with all three pictures, positioned at index 2.
    row->didSelectItemAtIndex(2);
    settle(1000);
    platform::PhotoBrowser* browser = MessageReadManager::defaultManager().photoBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->photoCount(), 3);
    EXPECT_EQ(browser->currentIndex(), 2);
    // The viewer belongs to a shared manager, so it is closed here rather than left open after the
    // test.
    harness::tap(browser->doneButton());
    settle(600);
}

using CallRowsTest = harness::AppTest;

// Checks the age calculation by itself first, then one header cell filled twice, the second time
// with less to show.
TEST_F(CallRowsTest, HeaderShowsAgeByBirthdayAndTalkTimeOnlyWhenEnded)
{
    // Born on 15 June: one year younger on 14 June than on 15 June.
    struct AgeCase {
        QDate today;
        int age;
    };
    // The 30 May case has a later day but an earlier month, so comparing days alone would give 31.
    // The December case has an earlier day but a later month in the birth year, and must give 0
    // rather than -1.
    for (const AgeCase& c : { AgeCase { { 2016, 6, 14 }, 30 }, AgeCase { { 2016, 6, 15 }, 31 },
             AgeCase { { 2016, 5, 30 }, 30 }, AgeCase { { 1985, 12, 1 }, 0 } })
        EXPECT_EQ(QRVOrderDetailHeaderCell::ageOn({ 1985, 6, 15 }, c.today), c.age) << c.today.toString().toStdString();

    // The clock stands one day before the birthday. The header must then say 30, which also shows
    // that it does not take the stored age of 31.
    time().setNow(QDateTime(QDate(2016, 6, 14), QTime(12, 0)).toMSecsSinceEpoch());
    const auto order = record_cast<OrderModel>(
        BaseInfo::getIdentyInfoByJSONModel(callOrder("H1", 5, 8), RecordClass::of<OrderModel>()));
    ASSERT_TRUE(order);
    // A copy, because the order is const and the tab kind and birthday are changed below.
    Order_item item = order->order_item.first();
    QRVOrderDetailHeaderCell cell;
    item.order_typeId = OrderListState::Ended;
    cell.setOrderItem(item);
    EXPECT_EQ(plain(cell.ageLab), "年龄：30岁");
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds.
    EXPECT_EQ(plain(cell.callTimesLab), "通话时长：01:02:05");
    EXPECT_EQ(cell.callTimeH, 17);
    EXPECT_EQ(plain(cell.orderStateLab), "服务完成，费用已结算。");
    EXPECT_EQ(cell.creatAtLab->text(), "2016/12/15 12:51 生成该订单");
    EXPECT_EQ(cell.priceLab->text(), "20元/10分钟");
    const int endedHeight = cell.height();

    // The same cell is filled again, so text and heights left from the ended state must be cleared
    // as well. The cell ends up 44 shorter, 17 of which is the talk time line.
    item.order_typeId = OrderListState::ToServe;
    item.appointment.patients.birthday.clear();
    cell.setOrderItem(item);
    EXPECT_TRUE(cell.callTimesLab->text().isEmpty());
    EXPECT_TRUE(cell.ageLab->text().isEmpty());
    EXPECT_EQ(cell.callTimeH + cell.callTimeSpaceH + cell.ageConstantH + cell.noAgeSpaceH, 0);
    EXPECT_EQ(cell.height(), endedHeight - 44);
}

// Fills the cells first with an empty model and then with data, so both the placeholder notes and
// their replacement are covered.
TEST_F(CallRowsTest, AdviceAndMedicineRowsShowTextsOrOrangeNotes)
{
    AdviceModel advice;
    QRVCommentsCell comments;
    QRVChargedCell charged;
    comments.setAdviceModel(advice);
    charged.setAdviceModel(advice);
    EXPECT_EQ(comments.chargedInfoLab->text(), "该医生暂未添加任何医嘱");
    EXPECT_EQ(charged.chargedInfoLab->text(), "该医生暂未添加任何建议用药");
    EXPECT_FALSE(charged.drugLab->isVisibleTo(&charged));

    advice.doctor_advice = "多喝水";
    advice.doctor_prescription = { PrescriptionModel(), PrescriptionModel() };
    advice.doctor_prescription[0].name = "感冒灵颗粒";
    advice.doctor_prescription[0].number = "2";
    advice.doctor_prescription[0].company = "华润三九";
    advice.doctor_prescription[1].name = "布洛芬缓释胶囊";
    advice.doctor_prescription[1].number = "1";
    comments.setAdviceModel(advice);
    charged.setAdviceModel(advice);
    EXPECT_EQ(comments.chargedInfoLab->text(), "多喝水");
    // Names and quantities are two parallel columns, one line per medicine in the same order. The
    // equal heights checked below keep "x2" beside the first name and "x1" beside the second.
    EXPECT_EQ(charged.chargedInfoLab->text(), "感冒灵颗粒\n布洛芬缓释胶囊");
    EXPECT_EQ(charged.drugLab->text(), "x2\nx1");
    EXPECT_TRUE(charged.drugLab->isVisibleTo(&charged));
    EXPECT_EQ(charged.chargedInfoLab->height(), charged.drugLab->height());

    QRVVipCommentCell evaluation;
    CommentsModel model;
    model.doctor_content = "很耐心";
    evaluation.setCommentsModel(model);
    EXPECT_EQ(evaluation.subTitle1->text(), "很耐心");
    // The service text was left empty, so this half falls back to its note while the doctor's half
    // shows its content: the two are decided separately.
    EXPECT_EQ(evaluation.subTitle2->text(), "该用户暂未添加评价");
}

// Compares a row 0 message with pictures to a row 1 message that has neither text nor pictures.
// The index path is set before the model in both.
TEST_F(CallRowsTest, OnlyTheFirstMessageCarriesTheTitleAndTimesGetSlashes)
{
    QRVVipMessageCell first;
    QRVVipMessageCell second;
    MessageAdviceModel a;
    a.type = 5;
    a.content = "化验单";
    a.created_at = "2016-03-05 09:07:00";
    a.img_hrefs = "a,b,c,d,e";
    first.setIndexPath({ 4, 0 });
    first.setVipMsgModel(a);
    EXPECT_EQ(first.messageTitleLab->text(), "留言");
    EXPECT_EQ(first.lineHeight, 1);
    EXPECT_EQ(first.roleLab->text(), "会员");
    EXPECT_EQ(first.creatTimesLab->text(), "2016/3/5 09:07");
    // Filling the cell rewrites the date in the caller's own model, dashes to slashes with the
    // zeros kept. The label goes further: it drops the seconds and the leading zeros of month and
    // day, giving 2016/3/5 09:07.
    EXPECT_EQ(a.created_at, "2016/03/05 09:07:00");
    EXPECT_EQ(first.collectionHeight, QRVVipMessageCell::tileSide());
    EXPECT_EQ(first.collectionView->height(), QRVVipMessageCell::tileSide()); // five pictures, one tile high

    MessageAdviceModel b;
    b.type = 15;
    second.setIndexPath({ 4, 1 });
    second.setVipMsgModel(b);
    EXPECT_TRUE(second.messageTitleLab->text().isEmpty());
    // Outside the first row, the line and the title's margins collapse to zero along with the
    // title, so no gap stays above the message.
    EXPECT_EQ(second.lineHeight + second.titleTop + second.titleBottom, 0);
    EXPECT_EQ(second.roleLab->text(), "管理员");
    // With no text and no pictures, the spacing for both collapses too.
    EXPECT_EQ(second.noImageSpaceH + second.noCommentsSpaceH + second.collectionHeight, 0);
}

} // namespace
