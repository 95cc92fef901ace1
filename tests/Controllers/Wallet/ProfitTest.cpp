/*
 * Drives the profit list, its filter sheets and the page that splits one order's price, with a
 * fake server giving the answers and a fixed clock giving the date. Tests of the list go through
 * open(), which pushes the page and waits for its first two requests; from there they tap the
 * header, choose rows in a sheet and read the next request's fields and the labels. The answers a
 * screen needs must be registered before it is pushed or reloaded. The split tests at the end
 * mostly build views straight from JSON records, without a server.
 */
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Controllers/Wallet/QRVMyProfitVc.h"
#include "Controllers/Wallet/QRVProfitDetailTitle.h"
#include "Controllers/Wallet/QRVProfitDetailVc.h"
#include "Controllers/Wallet/QRVProfitDetailView.h"
#include "Controllers/Wallet/QRVProfitDivideCell.h"
#include "Controllers/Wallet/QRVProfitDivideView.h"
#include "Controllers/Wallet/QRVProfitListCell.h"
#include "Platform/ui/CustomPickerSheet.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/StringPickerSheet.h"
#include "WalletFixture.h"

namespace wallettest {
namespace {

// Each line carries the same id and order_id, so tests tell rows apart by status and amount.
// Status "1" is shown as a payout with a plus sign, "2" as a refund with a minus sign; the amount
// itself is positive in both.
QJsonObject line(const QString& status, double amount)
{
    return QJsonObject { { "id", "1" }, { "order_id", "P1" }, { "service_name", "视频咨询" }, { "price", 100 },
        { "amount", amount }, { "status", status }, { "created_at", "2016-05-16 15:00:00" }, { "user_name", "王小明" },
        { "type", 1 } };
}

// The count is a number of pages, not of lines: SetUp sends two lines with a count of "1". Index
// and count go out as strings here, so the page has to read them from text.
QJsonObject linesPage(const QString& index, const QString& count, const QJsonArray& list)
{
    return QJsonObject { { "pageindex", index }, { "pagesize", "10" }, { "pagecount", count }, { "list", list } };
}

class ProfitTest : public WalletTest {
protected:
    void SetUp() override
    {
        // The base class signs in a doctor and builds the navigation stack. The clock and the
        // answers follow, and must be in place before open() pushes a page that sends its requests
        // at once.
        WalletTest::SetUp();
        // The header labels and the month wheel start from this date, so the tests can expect
        // "2016年", "05月" and month row 4 on whatever day they run.
        time().setNow(QDateTime(QDate(2016, 5, 10), QTime(9, 0)).toMSecsSinceEpoch());
        // Two of the doctors share one name but have the ids 103 and 107. A filter that looked the
        // id up by name could not tell them apart, which the manager test relies on.
        server().on("/api/income/doctor",
            Answer::envelope(QJsonObject { { "total_price", 1234.5 },
                { "doc",
                    QJsonArray { QJsonObject { { "doctor_id", 101 }, { "realname", "李明" } },
                        QJsonObject { { "doctor_id", 103 }, { "realname", "陈静" } },
                        QJsonObject { { "doctor_id", 107 }, { "realname", "陈静" } } } },
                { "server_type",
                    QJsonArray { QJsonObject { { "s_id", 1 }, { "s_value", "视频咨询" } },
                        QJsonObject { { "s_id", 2 }, { "s_value", "语音咨询" } },
                        QJsonObject { { "s_id", 3 }, { "s_value", "图文咨询" } } } } }));
        const QJsonArray list { line("1", 12.5), line("2", 28.05) };
        // A doctor's page reads doclist and a manager's page reads index. Both get the same two
        // lines, so a test only has to name the path that fits the signed-in role.
        server().on("/api/income/doclist", Answer::envelope(linesPage("1", "1", list)));
        server().on("/api/income/index", Answer::envelope(linesPage("1", "1", list)));
    }
    // The caller passes the list path that belongs to the current role; with the wrong one the
    // first wait fails. The checks are EXPECT and not ASSERT because a fatal assertion can't be
    // used in a function that returns a value.
    QRVMyProfitVc* open(const char* listPath)
    {
        auto* page = push(new QRVMyProfitVc);
        EXPECT_TRUE(waitForRequests(listPath, 1));
        EXPECT_TRUE(waitForRequests("/api/income/doctor", 1));
        quiet();
        return page;
    }
    // Takes the last visible sheet as the one just opened. The result is null when no sheet is up
    // or when the last one is of another type, so a test can check the kind of sheet by the type
    // it asks for.
    template <class Sheet> static Sheet* sheet()
    {
        const auto sheets = platform::PickerSheet::visibleSheets();
        return sheets.isEmpty() ? nullptr : qobject_cast<Sheet*>(sheets.last());
    }
    static void pickRow(platform::PickerView* wheel, int row)
    {
        // The row is set before the callback is called by hand, so a handler that reads the
        // wheel's selection sees the new row. A wheel without a callback is just moved.
        wheel->selectRow(row, false);
        if (wheel->didSelectRow)
            wheel->didSelectRow(row);
    }
};

TEST_F(ProfitTest, ADoctorSeesTwoBoxesAndTheFirstRequestsFilterNothing)
{
    auto* page = open("/api/income/doclist");
    EXPECT_TRUE(page->isDoctor());
    QRVMyProfitTitleView* header = page->titleView();
    ASSERT_EQ(header->boxes().size(), 2);
    EXPECT_EQ(header->boxes()[0]->property("tag").toInt(), 1);
    EXPECT_EQ(header->boxes()[1]->property("tag").toInt(), 2);
    // Integer division puts the line at 187. Two boxes need one dividing line, so the second line
    // must not exist; a manager's three boxes have both.
    EXPECT_EQ(header->lineOne()->x(), 375 / 2);
    EXPECT_FALSE(header->lineTwo());
    EXPECT_EQ(header->yearLabel()->text(), "2016年");
    EXPECT_EQ(header->monthLabel()->text(), "05月");
    EXPECT_EQ(header->severNameLabel()->text(), "全部");
    EXPECT_EQ(header->allInComeLabel()->text(), "1234.50元");

    const auto sift = server().requestsTo("/api/income/doctor").last();
    EXPECT_EQ(sift.method, "GET");
    // Comparing the whole string pins the order of the fields as well as their values. A doctor
    // sends user_type=2 and no clinic, while a manager sends user_type=1 with the clinic id.
    EXPECT_EQ(lastFields("/api/income/doctor"), std::string("access_token=tok-1&user_type=2"));
    // server_type and start_time are sent empty, not left out. The header already shows May 2016
    // at this point, but the month filters nothing until it is confirmed in the wheel.
    EXPECT_EQ(lastFields("/api/income/doclist"),
        std::string("access_token=tok-1&server_type=&page_index=1&page_size=10&start_time="));

    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
    auto* paid
        = static_cast<QRVProfitListCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
    auto* refund
        = static_cast<QRVProfitListCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(paid && refund);
    // Amounts get two decimals and a sign taken from the status: 12.5 with status "1" becomes
    // "+12.50" in green, and 28.05 with status "2" becomes "-28.05" in orange.
    EXPECT_EQ(paid->priceLabel()->text(), "+12.50");
    EXPECT_EQ(paid->priceLabel()->palette().color(QPalette::WindowText), QColor(34, 173, 56));
    EXPECT_EQ(paid->detailLabel()->text(), "王小明-视频咨询-收益发放");
    EXPECT_EQ(paid->timeLabel()->text(), "2016-05-16 15:00:00");
    EXPECT_EQ(refund->priceLabel()->text(), "-28.05");
    EXPECT_EQ(refund->priceLabel()->palette().color(QPalette::WindowText), QColor(255, 127, 0));
    EXPECT_EQ(refund->detailLabel()->text(), "王小明-视频咨询-退款");
    // The answer says there is one page, so after page 1 nothing is left to load and the footer is
    // absent.
    EXPECT_FALSE(page->refreshFooter());
    harness::screenshot(window, "profit-doctor");

    // The service box: the service picker, then "全部" again.
    header->tapAction(2);
    auto* services = sheet<platform::StringPickerSheet>();
    ASSERT_TRUE(services);
    // "全部" is put in front of the served names, which shifts them down by one: row 2 is the second
    // service, whose s_id is 2.
    EXPECT_EQ(services->rows(), (QStringList { "全部", "视频咨询", "语音咨询", "图文咨询" }));
    EXPECT_EQ(services->wheel()->selectedRow(), 0);
    pickRow(services->wheel(), 2);
    services->tapDone();
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 2));
    EXPECT_EQ(lastField("/api/income/doclist", "server_type"), "2");
    EXPECT_EQ(header->severNameLabel()->text(), "语音咨询");
    quiet();
    header->tapAction(2);
    // Done is tapped without moving the wheel. The empty server_type that follows shows that the
    // sheet opens on row 0 again and not on the service chosen before.
    sheet<platform::StringPickerSheet>()->tapDone();
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 3));
    EXPECT_EQ(lastField("/api/income/doclist", "server_type"), "");
    quiet();
}

TEST_F(ProfitTest, TheMonthWheelOpensOnTheCurrentMonthAndFiltersByIt)
{
    auto* page = open("/api/income/doclist");
    page->titleView()->tapAction(1);
    auto* wheel = sheet<platform::CustomPickerSheet>();
    ASSERT_TRUE(wheel);
    ASSERT_TRUE(wheel->cancelButton());
    EXPECT_EQ(wheel->title(), "");
    EXPECT_EQ(wheel->numberOfComponents(), 2);
    EXPECT_EQ(wheel->wheel(0)->titles().first(), "1980年");
    // The years run from 1980 to 2019 whatever the clock says, so a year's row is the year minus
    // 1980: 2016 is row 36 and 2010 is row 30.
    EXPECT_EQ(wheel->wheel(0)->titles().last(), "2019年");
    EXPECT_EQ(wheel->wheel(1)->titles().size(), 12);
    EXPECT_EQ(wheel->wheel(0)->titles().at(wheel->selectedRowInComponent(0)), "2016年");
    // Month rows count from zero, so May is row 4 and December is row 11.
    EXPECT_EQ(wheel->selectedRowInComponent(1), 4);
    settle(400);
    harness::screenshot(window, "profit-month-wheel");
    wheel->tapDone();
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 2));
    // The chosen month is sent as its first day, with the month padded to two digits.
    EXPECT_EQ(lastField("/api/income/doclist", "start_time"), "2016-05-01");
    EXPECT_EQ(page->titleView()->yearLabel()->text(), "2016年");
    EXPECT_EQ(page->titleView()->monthLabel()->text(), "05月");
    quiet();

    // December; then a year change moves the month back to "1月"; cancelling sends nothing.
    page->titleView()->tapAction(1);
    wheel = sheet<platform::CustomPickerSheet>();
    EXPECT_EQ(wheel->selectedRowInComponent(1), 4);
    pickRow(wheel->wheel(1), 11);
    wheel->tapDone();
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 3));
    EXPECT_EQ(lastField("/api/income/doclist", "start_time"), "2016-12-01");
    EXPECT_EQ(page->titleView()->monthLabel()->text(), "12月");
    quiet();
    page->titleView()->tapAction(1);
    wheel = sheet<platform::CustomPickerSheet>();
    // December was confirmed last time, yet the wheel is back on row 4. It opens on the clock's
    // month and does not remember the last choice.
    EXPECT_EQ(wheel->selectedRowInComponent(1), 4);
    pickRow(wheel->wheel(1), 7);
    // The month must be moved before the year here. Choosing row 30 (2010) sends the month wheel
    // back to row 0, so August is lost and the request carries 2010-01-01; in the other order the
    // month would be picked after the reset.
    pickRow(wheel->wheel(0), 30);
    EXPECT_EQ(wheel->selectedRowInComponent(1), 0);
    wheel->tapDone();
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 4));
    EXPECT_EQ(lastField("/api/income/doclist", "start_time"), "2010-01-01");
    quiet();
    page->titleView()->tapAction(1);
    sheet<platform::CustomPickerSheet>()->tapCancel();
    // Waiting for the server to go idle gives a request sent by mistake the time to arrive, so the
    // unchanged count of 4 means something.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount("/api/income/doclist"), 4);
}

TEST_F(ProfitTest, AManagerFiltersByDoctorSendingTheChosenRowsId)
{
    // SetUp has already signed in a doctor. The role is overwritten before the page is created, so
    // the page starts out as a manager's.
    signIn(SessionKeys::manager);
    auto* page = open("/api/income/index");
    QRVMyProfitTitleView* header = page->titleView();
    ASSERT_EQ(header->boxes().size(), 3);
    // Three boxes split the width of 375 into thirds, which puts the lines at 125 and 250.
    EXPECT_EQ(header->lineOne()->x(), 375 / 3);
    EXPECT_EQ(header->lineTwo()->x(), 375 * 2 / 3);
    EXPECT_EQ(header->docNameLabelMag()->text(), "全部");
    EXPECT_EQ(header->allInComeLabelMag()->text(), "1234.50元");
    EXPECT_EQ(lastFields("/api/income/doctor"), std::string("access_token=tok-1&user_type=1&clinic_id=301"));
    // A manager's list has user_id and clinic_id besides the fields a doctor sends. user_id stays
    // empty until a doctor is chosen, while the clinic comes from the stored sign-in.
    EXPECT_EQ(lastFields("/api/income/index"),
        std::string("access_token=tok-1&user_id=&clinic_id=301&server_type=&page_index=1&page_size=10&start_time="));
    harness::screenshot(window, "profit-manager");

    struct Case {
        int row;
        const char* id;
        const char* name;
    };
    // open() has already waited for the first list request, so counting starts at 1. The three
    // doctor choices raise it to 4 and the service choice to 5.
    int sent = 1;
    // Rows 3 and 2 show the same name but must send 107 and 103, so the id has to come from the
    // row and not from the label. Row 0 is "全部" and clears the filter with an empty id.
    for (const Case c : { Case { 3, "107", "陈静" }, Case { 2, "103", "陈静" }, Case { 0, "", "全部" } }) {
        header->tapAction(2);
        auto* doctors = sheet<platform::StringPickerSheet>();
        ASSERT_TRUE(doctors);
        pickRow(doctors->wheel(), c.row);
        doctors->tapDone();
        ASSERT_TRUE(waitForRequests("/api/income/index", ++sent));
        EXPECT_EQ(lastField("/api/income/index", "user_id"), c.id);
        EXPECT_EQ(header->docNameLabelMag()->text(), c.name);
        quiet();
    }
    header->tapAction(3);
    auto* services = sheet<platform::StringPickerSheet>();
    ASSERT_TRUE(services);
    pickRow(services->wheel(), 3);
    services->tapDone();
    ASSERT_TRUE(waitForRequests("/api/income/index", ++sent));
    EXPECT_EQ(lastField("/api/income/index", "server_type"), "3");
    EXPECT_EQ(header->severNameLabelMag()->text(), "图文咨询");
    quiet();
}

TEST_F(ProfitTest, AnEmptyAnswerShowsTheEmptyViewAndTheLastPageDropsTheFooter)
{
    // This replaces the answer from SetUp and must come before open(), because the page loads its
    // list as soon as it is pushed.
    server().on("/api/income/doclist", Answer::envelope(linesPage("1", "0", {})));
    auto* page = open("/api/income/doclist");
    ASSERT_TRUE(page->smileView());
    EXPECT_EQ(page->smileView()->stateLab()->text(), "暂无任何收益记录！");
    EXPECT_FALSE(page->refreshFooter());
    harness::screenshot(window, "profit-empty");

    // The answer repeats the requested page number and uses it as the amount too, so page 2 brings
    // a different line from page 1. With a count of 2, the footer is needed after the first page
    // and not after the second.
    server().on("/api/income/doclist", [](const standin::RecordedRequest& r) {
        const QString index = r.field("page_index");
        return Answer::envelope(linesPage(index, "2", { line("1", index.toDouble()) }));
    });
    // Loading page 1 again, now with a line in it, has to take the empty view away and bring the
    // footer in.
    page->postProfitListWithCurrentPage(1, false);
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 2));
    quiet();
    EXPECT_FALSE(page->smileView());
    ASSERT_TRUE(page->refreshFooter());
    page->refreshFooter()->beginRefreshing();
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 3));
    quiet();
    EXPECT_EQ(lastField("/api/income/doclist", "page_index"), "2");
    // One line from each page: a further page is added to the list, whereas page 1 starts it
    // afresh. Page 2 of 2 was the last one, so the footer goes.
    EXPECT_EQ(page->profitDataList().size(), 2);
    EXPECT_EQ(page->currentPage(), 2);
    EXPECT_FALSE(page->refreshFooter());

    // A failed page changes nothing.
    server().on("/api/income/doclist", Answer::envelope(QJsonValue::Undefined, 500, "服务器繁忙"));
    page->postProfitListWithCurrentPage(1, false);
    ASSERT_TRUE(waitForRequests("/api/income/doclist", 4));
    quiet();
    // The failed request was for page 1, which would have restarted the list. Both lines are still
    // there, so old data is not dropped before a good answer arrives.
    EXPECT_EQ(page->profitDataList().size(), 2);
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
}

TEST_F(ProfitTest, ARowOpensItsSplit)
{
    auto* page = open("/api/income/doclist");
    server().on("/api/income/detail", Answer::envelope(QJsonObject {}));
    // Row 1 is the refund, so the detail page must be handed the amount 28.05 and not the 12.5 of
    // row 0.
    page->didSelectRowAtIndexPath(page->tableView(), IndexPath::indexPathForRow(1, 0));
    settle(600);
    auto* detail = top<QRVProfitDetailVc>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "收益明细");
    // Opened from the profit list, the page has type 0 and asks /api/income/detail by order_id.
    // With type 1, as the last test sets it, it asks /api/income/userdetail by other_id.
    EXPECT_EQ(detail->myEnumType(), 0u);
    EXPECT_EQ(detail->profitModel().amount, 28.05);
    ASSERT_TRUE(waitForRequests("/api/income/detail", 1));
    EXPECT_EQ(lastFields("/api/income/detail"), std::string("access_token=tok-1&type=1&order_id=P1"));
    quiet();
}

// ---- The split.

QJsonObject order(
    double price, int percent, const QJsonArray& members, int status = 1, const QString& phone = "13912345678")
{
    // percent_quor is the platform's share of the price in whole percent, and the doctors together
    // get what remains. The key "reson" must keep this spelling, since the refund reason on the
    // page is read from it.
    return QJsonObject { { "order_id", "P20160516001" }, { "user_name", "王小明" }, { "doctor_name", "李明" },
        { "phone", phone }, { "title", "视频咨询" }, { "price", price }, { "percent_quor", percent },
        { "status", status }, { "reson", "患者误下单" }, { "updated_at", "2016-05-16 15:00:00" },
        { "percent_doc", members } };
}

// The percent applies to the doctors' part and not to the full price. For a price of 100 with 20
// for the platform, a member with 60 gets 60% of 80.00, which is 48.00.
QJsonObject member(const QString& name, int percent)
{
    return QJsonObject { { "name", name }, { "percent", percent } };
}

// Row 0 is the heading, so member i sits in row i + 1. The cast is unchecked and relies on the
// split table holding just this kind of cell.
QRVProfitDivideCell* splitRow(QRVProfitDivideView* split, int row)
{
    return static_cast<QRVProfitDivideCell*>(
        split->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
}

TEST_F(ProfitTest, TheSplitSharesThePriceInDoublePrecision)
{
    struct Case {
        double price;
        int percent;
        QJsonArray members;
        QString share;
        QString doctors;
        QStringList rows;
        QString second;
    };
    // For 99.99 at 15%, the doctors get 84.9915, shown as 84.99; the one member's 33% of that is
    // 28.0472, shown as 28.05; the platform's 14.9985 shows as 15.00. The other cases cover a
    // platform share of zero and an order with no members.
    const QList<Case> cases {
        { 100, 20, { member("李明", 60), member("陈静", 40) }, "80%", "80.00", { "48.00元", "32.00元" },
            "2、ziz平台（分成比例占订单金额的20%）收益为20.00元。" },
        { 99.99, 15, { member("李明", 33) }, "85%", "84.99", { "28.05元" },
            "2、ziz平台（分成比例占订单金额的15%）收益为15.00元。" },
        { 75, 0, { member("李明", 100) }, "100%", "75.00", { "75.00元" },
            "2、ziz平台（分成比例占订单金额的0%）收益为0.00元。" },
        { 50, 10, {}, "90%", "45.00", {}, "2、ziz平台（分成比例占订单金额的10%）收益为5.00元。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // Building the model from JSON through the record parser tests the key names together with
        // the arithmetic.
        const ProfitDetailModel model = *record_cast<ProfitDetailModel>(BaseInfo::getIdentyInfoByJSONModel(
            order(c.price, c.percent, c.members), RecordClass::of<ProfitDetailModel>()));
        // The view is made without a parent, so the test owns it, and it is destroyed at the end
        // of each pass.
        std::unique_ptr<QRVProfitDivideView> split(QRVProfitDivideView::profitDivideViewWithModel(model));
        split->show();
        harness::processEvents();
        const QString first = split->detailOneLabel()->text();
        EXPECT_EQ(first,
            "1、医生及合伙人（分成比例占订单金额的" + c.share + "，共同收益为" + c.doctors
                + "元），按云诊所管理员设置的分配比例计算，其中：");
        // The search text has decimals, so for a price of 100 it skips the earlier "80%" and finds
        // the amount "80.00", whose first character must be orange.
        const qsizetype at = first.indexOf(c.doctors);
        EXPECT_EQ(split->detailOneLabel()->attributedText().colorAt(at), QColor(255, 127, 0));
        EXPECT_EQ(split->detailTwoLabel()->text(), c.second);
        // One heading row plus one row per member, each 44 high: two members give 132, and no
        // members still leave 44 for the heading.
        EXPECT_EQ(split->tableView()->height(), int(c.rows.size() + 1) * 44);
        EXPECT_EQ(split->tableView()->numberOfRowsInSection(0), c.rows.size() + 1);
        QRVProfitDivideCell* heading = splitRow(split.get(), 0);
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->nameLabel()->text(), "分成对象");
        EXPECT_EQ(heading->percentageLabel()->text(), "分成比例");
        EXPECT_EQ(heading->incomeLabel()->text(), "收益");
        for (int i = 0; i < c.rows.size(); ++i) {
            QRVProfitDivideCell* row = splitRow(split.get(), i + 1);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->incomeLabel()->text(), c.rows[i]);
            EXPECT_EQ(row->incomeLabel()->attributedText().colorAt(0), QColor(255, 127, 0));
            // The colour covers the number and stops before the last character, the unit "元".
            EXPECT_NE(row->incomeLabel()->attributedText().colorAt(c.rows[i].size() - 1), QColor(255, 127, 0));
            EXPECT_EQ(row->percentageLabel()->text(),
                QString::number(c.members[i].toObject().value("percent").toInt()) + "%");
        }
    }
}

TEST_F(ProfitTest, ThePhoneIsMaskedFromItsFourthToItsEighthCharacter)
{
    struct Case {
        const char* phone;
        const char* shown;
    };
    // Characters four to eight become five stars when something follows them: eleven characters
    // keep three at each end, and nine keep three in front and one behind. A number of exactly
    // eight characters is shown as it is, and an empty one stays empty.
    for (const Case c : { Case { "13912345678", "139*****678" }, Case { "64001234", "64001234" },
             Case { "139123456", "139*****6" }, Case { "", "" } }) {
        EXPECT_EQ(QRVProfitDetailView::maskedPhone(QString::fromUtf8(c.phone)), QString::fromUtf8(c.shown));
    }
    const ProfitDetailModel model = *record_cast<ProfitDetailModel>(
        BaseInfo::getIdentyInfoByJSONModel(order(100, 20, {}, 1, "13912345678"), RecordClass::of<ProfitDetailModel>()));
    std::unique_ptr<QRVProfitDetailView> view(QRVProfitDetailView::profitDetailViewWithModel(model));
    // The view keeps the masked number in its own model, so code that reads the phone back from
    // the view does not get the full one.
    EXPECT_EQ(view->model().phone, "139*****678");
    EXPECT_EQ(view->phoneNumLabel()->text(), "联系方式：139*****678");
}

TEST_F(ProfitTest, TheDetailPageShowsTheOpenersOutcomeAndARefundsReason)
{
    server().on(
        "/api/income/userdetail", Answer::envelope(order(100, 20, { member("李明", 60), member("陈静", 40) }, 2)));
    auto* page = new QRVProfitDetailVc;
    ProfitModel profit;
    profit.type = 1;
    profit.order_id = QStringLiteral("P20160516001");
    profit.status = QStringLiteral("2");
    profit.amount = 80;
    // The model and the type are set before the push, because the page sends its request once it
    // is shown and takes the path, type and order number from them.
    page->setProfitModel(profit);
    page->setMyEnumType(1);
    page->setTitle(QStringLiteral("详情"));
    push(page);
    ASSERT_TRUE(waitForRequests("/api/income/userdetail", 1));
    quiet();
    EXPECT_EQ(lastFields("/api/income/userdetail"), std::string("access_token=tok-1&type=1&other_id=P20160516001"));
    ASSERT_TRUE(page->titleView());
    EXPECT_EQ(page->titleView()->titleStr(), "退款成功");
    // The headline amount is the opener's 80, not the order's price of 100 in the server's answer.
    // The minus sign and the title come with the status "2", and the amount is green here although
    // a refund in the list is orange.
    EXPECT_EQ(page->titleView()->priceStr(), "-80.00");
    EXPECT_EQ(page->titleView()->priceLabel()->palette().color(QPalette::WindowText), QColor(34, 173, 56));
    QRVProfitDetailView* detail = page->detailView();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->refundLabel()->text(), "退款原因：患者误下单");
    EXPECT_TRUE(detail->refundLabel()->isVisibleTo(detail));
    // QRect::bottom() is the last row of pixels inside the rectangle, so adding 1 gives the true
    // lower edge and 5 is the gap. The refund line sits between the price and the split, and
    // pushes the split down.
    EXPECT_EQ(detail->refundLabel()->y(), detail->serverPriceLabel()->geometry().bottom() + 1 + 5);
    EXPECT_EQ(detail->profitDivideLabel()->y(), detail->refundLabel()->geometry().bottom() + 1 + 5);
    const QString price = detail->serverPriceLabel()->text();
    EXPECT_EQ(price, "服务价格：100.00元");
    EXPECT_EQ(detail->serverPriceLabel()->attributedText().colorAt(price.indexOf("100")), QColor(255, 127, 0));
    EXPECT_NE(detail->serverPriceLabel()->attributedText().colorAt(price.size() - 1), QColor(255, 127, 0));
    EXPECT_EQ(detail->orderTimeLabel()->y(), detail->profitDivideView()->geometry().bottom() + 1 + 5);
    harness::screenshot(window, "profit-split");
}

} // namespace
} // namespace wallettest
