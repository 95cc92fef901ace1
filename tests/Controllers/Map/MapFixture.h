#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"
#include "support/fakes/MapFakes.h"

#include "Platform/ui/Animation.h"
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

// A signed-in user's navigation stack with the map fakes installed; screens are pushed on it.
class MapScreenTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        maps = fakes::installFakeMaps();
        platform::Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }

    void push(platform::ViewController* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
    }

    // Types Chinese text as an input method commits it (Qt Test's key clicks know ASCII only).
    static void typeChinese(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }
    // Runs an animation of that length to its end: its frames fall on multiples of the frame time.
    void finishAnimation(qint64 ms) { settle(ms + platform::Animation::kFrameMs); }

    // Whether a label, a HUD or a toast on the window shows the text now.
    bool showsText(const QString& text) const
    {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return true;
        for (platform::ProgressHud* hud : window->findChildren<platform::ProgressHud*>())
            if (!hud->isHidden() && (hud->labelText() == text || hud->detailsLabelText() == text))
                return true;
        return false;
    }

    // The form pairs of the newest request to the path, in order.
    QStringList keysSentTo(const QString& path) const
    {
        const QList<standin::RecordedRequest> sent = const_cast<MapScreenTest*>(this)->server().requestsTo(path);
        if (sent.isEmpty())
            return {};
        QStringList keys = sent.last().keys();
        keys.removeAll(QStringLiteral("ver"));
        return keys;
    }

    fakes::FakeMaps maps;
    BaseNaviViewController* nav = nullptr;
};
