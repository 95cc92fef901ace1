#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/AppWindow.h"
#include "support/Harness.h"

#include <QPointer>
#include <QTest>

namespace shelltest {

// A screen that records the answers it gets and can act on them.
class RecordingScreen : public BaseViewController {
    Q_OBJECT
public:
    struct Call {
        QString tag;
        qint64 status;
        std::optional<QString> msg;
    };
    using BaseViewController::BaseViewController;

    void onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status, const std::optional<QString>& msg,
        const std::optional<QJsonObject>&, const std::optional<RecordList>&) override
    {
        calls.push_back({ tag, status, msg });
        if (onAnswer)
            onAnswer(tag);
    }

    QList<Call> calls;
    std::function<void(const QString&)> onAnswer;
};

// The phone's window with its root screen up, and a finger that drags across it.
class ShellTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        harness::AppTest::SetUp();
        window = new platform::AppWindow;
    }

    BaseNaviViewController* showInNavigation(platform::ViewController* root)
    {
        auto* nav = new BaseNaviViewController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        return nav;
    }

    // Runs virtual time on and lets Qt deliver what that caused.
    void settle(qint64 ms)
    {
        advance(ms);
        harness::processEvents();
    }

    void press(QPoint at)
    {
        m_target = window->childAt(at);
        if (!m_target)
            m_target = window;
        QTest::mousePress(m_target, Qt::LeftButton, Qt::NoModifier, m_target->mapFrom(window.data(), at));
    }
    void moveTo(QPoint at)
    {
        if (m_target)
            QTest::mouseMove(m_target, m_target->mapFrom(window.data(), at));
    }
    void release(QPoint at)
    {
        if (m_target)
            QTest::mouseRelease(m_target, Qt::LeftButton, Qt::NoModifier, m_target->mapFrom(window.data(), at));
        m_target = nullptr;
    }

    QPointer<platform::AppWindow> window;

private:
    QPointer<QWidget> m_target;
};

} // namespace shelltest
