/*
 * Gives the gift tests a signed-in doctor on a navigation stack, JSON for gifts and gift requests,
 * and ways to wait for the fake server. The usual order in a test is to register an answer, push a
 * screen, wait for the request and then call quiet before looking at the views. The doctor member
 * is a template that tests copy into a screen's model, so changes to it count only before that
 * copy.
 */
#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Gift/Style.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "support/Harness.h"

#include <QJsonArray>

namespace gifttest {

using platform::Services;
using standin::Answer;

// The type follows from the id, so gift(1, 0) has type 10. A test can thus tell the two fields
// apart in what a screen passes on.
inline QJsonObject gift(int id, int receive, const QString& descriptions = QStringLiteral("水晶摆台"))
{
    return QJsonObject { { "id", id }, { "avatar", "" }, { "name", QStringLiteral("水晶摆台 %1").arg(id) },
        { "descriptions", descriptions }, { "type", id * 10 }, { "receive", receive } };
}

// Only the state and the good-at text vary; the remaining values are fixed, so tests can compare
// against them literally.
inline QJsonObject request(qint64 state, const QString& descriptions = QStringLiteral("冠心病、高血压的诊治。"))
{
    return QJsonObject { { "id", 7001 }, { "name", "李明" }, { "mobile", "13800000001" }, { "country", "中国" },
        { "province", "北京市" }, { "city", "北京市" }, { "district", "朝阳区" }, { "address", "朝阳路 88 号" },
        { "code", "100020" }, { "descriptions", descriptions }, { "state", state }, { "remark", "" },
        { "express_name", "顺丰速运" }, { "express_number", "SF1029384756" } };
}

// The gift screens on a signed-in doctor's navigation stack, against the fake server.
class GiftTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("doctor"));
        // The claim page's text ends with this group number, so it is set before a screen is
        // built.
        setSetting("gift/official_group", "563107822");
        doctor.id = 101;
        doctor.realname = QStringLiteral("李明");
        doctor.title = QStringLiteral("主任医师");
        doctor.hospital = QStringLiteral("北京协和医院");
        doctor.projectname = QStringLiteral("心血管内科");
        doctor.publish = 15;
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }

    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
        return screen;
    }
    // Null when the top screen is of another class, so a test can use it to check which screen is
    // showing.
    template <class Screen> Screen* top() const { return qobject_cast<Screen*>(nav->topViewController()); }

    bool waitForRequests(const char* path, qsizetype count)
    {
        return harness::waitUntil([&] {
            // Lets a little time pass on each round, so a request a screen sends with a delay can
            // still go out. The count is a total, so callers add to an earlier requestCount where
            // a path was already asked.
            settle(20);
            return server().requestsTo(QString::fromLatin1(path)).size() >= count;
        });
    }
    qsizetype requestCount(const char* path) { return server().requestsTo(QString::fromLatin1(path)).size(); }
    // Waits for the answers and lets HUDs and animations run out.
    void quiet()
    {
        // A failed assertion here ends just this helper; the test is marked as failed but goes on.
        ASSERT_TRUE(waitForServerIdle());
        settle(600);
    }
    // Lets a text HUD go away before the next one is looked for.
    void clearHuds() { settle(3000); }
    // Stands in for the end of the submission flow, which the list and the desk page listen for.
    static void postChangeGoodAt()
    {
        Services::notifications().post(QString::fromLatin1(GiftStyle::K_Notyfication_ChangeGoodAt));
    }

    DoctorInfoModel doctor;
    BaseNaviViewController* nav = nullptr;
};

} // namespace gifttest
