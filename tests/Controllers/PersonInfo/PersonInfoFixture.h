#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace personinfotest {

using platform::Services;
using standin::Answer;

// A signed-in account's navigation stack against the fake server.
class PersonInfoTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        setRole("doctor");
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }

    static void setRole(const char* role)
    {
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(role));
    }

    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
        return screen;
    }

    platform::ViewController* top() const { return nav->topViewController(); }

    // The texts of the HUDs on screen, title and details alike.
    static QStringList huds()
    {
        QStringList texts;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
                texts << hud->labelText() + hud->detailsLabelText();
        return texts;
    }

    bool requested(const QString& path, int count = 1)
    {
        return harness::waitUntil([&] {
            settle(20);
            return server().requestsTo(path).size() >= count;
        });
    }

    static QJsonObject doctorJson(qint64 publish)
    {
        return QJsonObject { { "id", 100 }, { "realname", "赵双" }, { "mobile", "13800000004" },
            { "title", "副主任医师" }, { "hospital", "北京安贞医院" }, { "projectname", "儿科" }, { "verfy_status", 1 },
            { "descriptions", "" }, { "winning", "" }, { "superioritys", "小儿呼吸" },
            { "address", "工人体育场南路8号" }, { "publish", publish }, { "id_number", "" } };
    }

    BaseNaviViewController* nav = nullptr;
};

} // namespace personinfotest
