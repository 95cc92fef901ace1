/*
 * Gives every editor test a signed-in doctor, a navigation stack with a plain root screen, a fake
 * image source and two notification observers. SetUp stores the token and installs the album
 * before a test creates its editor; tests then use push(), typeChars() and tapSave() and read
 * posted and avatars. The observers capture this, so TearDown removes them first.
 */
#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"
#include "support/fakes/ImageSourceFake.h"

#include <QJsonArray>
#include <QKeyEvent>

#include "Models/Account/DoctorInfoModel.h"

namespace profiletest {

using platform::Services;
using standin::Answer;

// The doctor's editors on a signed-in doctor's navigation stack, against the fake server.
class ProfileEditorsTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::install<platform::ImageSource>(album);
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
        doctor.id = 301;
        doctor.realname = QStringLiteral("周明");
        doctor.projectname = QStringLiteral("儿科");
        doctor.enabled = 1;
        // The two observers keep different halves of a notification: changedClinicInfo leaves its
        // object in posted, and changeAvatar leaves its userInfo in avatars.
        observer = Services::notifications().addObserver(QStringLiteral("changedClinicInfo"), &owner,
            [this](const platform::Notification& n) { posted << n.object; });
        avatarObserver = Services::notifications().addObserver(
            QStringLiteral("changeAvatar"), &owner, [this](const platform::Notification& n) { avatars << n.userInfo; });
    }
    void TearDown() override
    {
        Services::notifications().removeObserver(observer);
        Services::notifications().removeObserver(avatarObserver);
        WindowTest::TearDown();
    }

    // Pushes without animation and runs pending events, so the screen is ready on return. The
    // pointer comes back with its own type.
    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
        return screen;
    }

    // Sends one key press per character. The key code is unknown on purpose, as the text alone
    // carries the character.
    static void typeChars(QWidget* field, const QString& text)
    {
        field->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }
    bool waitForRequestTo(const char* path, int count = 1)
    {
        // The picker answers on the virtual clock.
        return harness::waitUntil([&] {
            settle(20);
            return server().requestsTo(QString::fromLatin1(path)).size() >= count;
        });
    }
    void tapSave() { harness::tap(harness::findByText(window, QStringLiteral("保存"))); }
    static QStringList textHuds() { return harness::hintHudTexts(); }
    // The name differs from the fixture's 周明, so a test can tell the server's record from the one
    // it sent.
    static Answer savedDoctor(const QJsonObject& doctor = { { "id", 301 }, { "realname", "新名字" } })
    {
        return Answer::envelope(doctor, 200);
    }

    // Shared with the installed service, so a test can change the camera setting or read the
    // requests afterwards.
    std::shared_ptr<fakes::ImageSourceFake> album = std::make_shared<fakes::ImageSourceFake>();
    BaseNaviViewController* nav = nullptr;
    DoctorInfoModel doctor;
    QVariantList posted;
    QList<QVariantMap> avatars;
    QObject owner;
    platform::NotificationCenter::ObserverId observer {};
    platform::NotificationCenter::ObserverId avatarObserver {};
};

} // namespace profiletest
