/*
 * Gives the referral tests their common ground: the paths, builders for the JSON the server
 * answers with, one service record and a base fixture. A test builds an answer with fan, expert or
 * referralOrder, sets it on the server, pushes a screen and waits with answered before it looks at
 * the result. Each test starts with a signed-in doctor in front of a plain first screen, held in
 * root, to which finished screens return.
 */
#pragma once

#include "../OrdersFixture.h"
#include "Controllers/Orders/Referral/ChooseExpertVC.h"
#include "Controllers/Orders/Referral/ReferralHistoryVC.h"
#include "Controllers/Orders/Referral/ReferralOrderVC.h"
#include "Controllers/Orders/Referral/SelectThePatientVC.h"
#include "Platform/ui/NavigationController.h"

#include <QJsonArray>
#include <QJsonObject>

namespace referraltest {

using namespace orderstest;

// The fans come as a page with a list inside; experts, history and income come as bare arrays.
inline constexpr auto kFans = "/api/attention/doctor/list";
inline constexpr auto kExperts = "/api/referral/doctor";
inline constexpr auto kCreate = "/api/referral/create";
inline constexpr auto kDetails = "/api/referral/details";
inline constexpr auto kHistory = "/api/referral/history";
inline constexpr auto kIncome = "/api/referral/income";

// The mobile ends in the id padded to four digits, so id 7 gives 0007 and the numbers stay
// distinct up to 9999.
inline QJsonObject fan(int id, const QString& name, int verified = 1)
{
    QJsonObject f { { "id", id }, { "mobile", QString("1391111%1").arg(id, 4, 10, QChar('0')) }, { "avatar", "" },
        { "verified", verified } };
    // A null name leaves the field out, while an empty but non-null one would be sent as an empty
    // string.
    if (!name.isNull())
        f.insert("realname", name);
    return f;
}

// Says page 1 of 1 whatever the number of fans, so the answer does not announce a further page.
inline Answer fansPage(const QJsonArray& fans, int status = 200)
{
    return Answer::envelope(
        QJsonObject { { "pageindex", 1 }, { "pagesize", 10 }, { "pagecount", 1 }, { "list", fans } }, status);
}

inline QJsonObject expert(int id, const QString& name, int publish = 20)
{
    return QJsonObject { { "id", id }, { "realname", name }, { "title", "主任医师" }, { "hospital", "北京协和医院" },
        { "projects", "心内科" }, { "publish", publish }, { "avatar", "" } };
}

// The ids differ from one another so that a mix-up shows: requests must send 9005 as their
// service_id, not the 5 held in service_id.
inline DocSevListModel referralService()
{
    DocSevListModel service;
    service.id = 9005;
    service.clinic_id = 301;
    service.doctor_id = 101;
    service.service_id = 5;
    return service;
}

// A referral order as the service details it; an empty expert name leaves the expert out, an
// absent attendee leaves the attendee out.
inline QJsonObject referralOrder(const QString& id, const QString& expertName, bool attendee)
{
    QJsonObject referral { { "id", 5 }, { "target_doctor_id", expertName.isEmpty() ? 0 : 103 } };
    QJsonObject line { { "id", 1 }, { "order_id", id }, { "type", 3 }, { "status", 2 } };
    if (!expertName.isEmpty()) {
        referral.insert("doctor", expert(103, expertName));
        line.insert("doctor", expert(103, expertName));
    }
    // The symptom sits inside the patient, so an order without an attendee has no symptom either.
    // The user below stays the same in both forms.
    if (attendee)
        referral.insert("patient",
            QJsonObject { { "realname", "孙小雨" }, { "mobile", "13911114444" }, { "sex", 0 },
                { "symptom", QJsonObject { { "descriptions", "反复头痛两周" }, { "img_hrefs", "" } } } });
    // Inserted last because the object is copied into the line; later changes to referral would
    // not reach it.
    line.insert("referral", referral);
    return QJsonObject { { "id", id }, { "title", "专家转诊" },
        { "user", QJsonObject { { "realname", "孙小雨" }, { "mobile", "13911114444" }, { "verified", 0 } } },
        { "order_item", QJsonArray { line } } };
}

// A signed-in doctor's navigation stack with a plain first screen, against the fake server.
class ReferralTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        signIn(true);
        root = new BaseViewController;
        nav = showInNavigation(root);
        settle(600);
    }

    // Returns the screen with its own type, so that the caller can go on using it without a cast.
    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        settle(400);
        return screen;
    }
    platform::ViewController* top() const { return nav ? nav->topViewController() : nullptr; }

    // Waits for the requests to the path, then for the screen to take the last answer.
    bool answered(const QString& path, int count)
    {
        // Stops at the first wait that fails; the comma expression settles briefly and then yields
        // true.
        return waitForRequests(path, count) && waitForServerIdle() && (settle(100), true);
    }

    // Becomes null when the screen is destroyed, so comparing it with top() does not involve a
    // dangling pointer.
    QPointer<BaseViewController> root;
};

} // namespace referraltest
