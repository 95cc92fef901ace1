/*
 * Gives the clinic editors' tests a common stage: a signed-in manager, a navigation stack with a
 * plain root screen, one filled clinic record and a fake photo source. A test pushes a screen onto
 * nav, works it with the tap and typing helpers, and then polls the fake server, the HUDs or the
 * recorded notifications for the outcome. The waiting helpers call settle between checks, so
 * answers and timers can arrive while a test waits. SetUp has to run first, because nav is null
 * until then.
 */
#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/TableView.h"
#include "support/Harness.h"
#include "support/fakes/ImageSourceFake.h"

#include <QJsonArray>
#include <QKeyEvent>

namespace clinictest {

using platform::Services;
using standin::Answer;

// The clinic editors on a signed-in manager's navigation stack, against the fake server.
class ClinicEditorsTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-9"));
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("manager"));
        Services::install<platform::ImageSource>(album);
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
        clinic.id = 301;
        clinic.name = QStringLiteral("朝阳社区诊所");
        clinic.phone = QStringLiteral("010-65001234");
        clinic.physical = 1;
        clinic.enabled = 1;
        clinic.publish = 10;
        clinic.province = QStringLiteral("北京市");
        // Each of these notifications is appended to posted as name and object, in order of
        // arrival. All three observers are registered under owner, so a single removeObserver call
        // drops them together.
        for (const char* name : { "changedClinicInfo", "changeClinicType", "identity" })
            Services::notifications().addObserver(
                QString::fromLatin1(name), &owner, [this, name](const platform::Notification& n) {
                    posted << qMakePair(QString::fromLatin1(name), n.object);
                });
    }
    void TearDown() override
    {
        // The observers capture this, so they go before the fixture does; otherwise a later post
        // would write into a destroyed list.
        Services::notifications().removeObserver(&owner);
        WindowTest::TearDown();
    }

    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
        return screen;
    }
    // The count is a minimum: a second, unwanted request also passes. A test that needs exactly
    // one must compare the number itself afterwards.
    bool waitForRequestTo(const char* path, int count = 1)
    {
        return harness::waitUntil([&] {
            settle(20);
            return server().requestsTo(QString::fromLatin1(path)).size() >= count;
        });
    }
    // With nothing logged the index is -1, and value() then returns a default-constructed request
    // instead of reading out of range.
    standin::RecordedRequest lastRequestTo(const char* path)
    {
        return server()
            .requestsTo(QString::fromLatin1(path))
            .value(server().requestsTo(QString::fromLatin1(path)).size() - 1);
    }
    // Typed one character at a time, as a keyboard does (Qt Test's key clicks are Latin-1 only).
    static void typeChars(QWidget* field, const QString& text)
    {
        // The key code is unknown on purpose of the event; the character travels in its text,
        // which is how Chinese input gets through.
        field->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
    // The bar button of the screen on top: a screen just popped may still be on its way out.
    void tapSave() { harness::tap(nav->topViewController()->navigationItem()->rightBarButtonItem()); }
    // The texts of the text HUDs on screen.
    static QStringList huds()
    {
        // Details and label are joined without a separator, so a HUD that uses just one of them
        // yields exactly that text.
        QStringList texts;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
                texts << hud->detailsLabelText() + hud->labelText();
        return texts;
    }
    // Matches the whole text, either in a progress HUD or in the shared status HUD.
    bool hudShows(const QString& text)
    {
        return harness::waitUntil([&] {
            settle(20);
            return huds().contains(text) || Services::statusHud().text() == text;
        });
    }
    static void tapRow(platform::TableView* table, int row)
    {
        harness::tap(table->cellForRowAtIndexPath(platform::IndexPath { 0, row }));
        harness::processEvents();
    }
    QStringList postedNames() const
    {
        QStringList names;
        for (const auto& p : posted)
            names << p.first;
        return names;
    }

    // Services receives this same object in SetUp, so what a test changes here is what the screens
    // see.
    std::shared_ptr<fakes::ImageSourceFake> album = std::make_shared<fakes::ImageSourceFake>();
    BaseNaviViewController* nav = nullptr;
    ClinicModel clinic;
    QList<QPair<QString, QVariant>> posted;
    QObject owner;
};

} // namespace clinictest
