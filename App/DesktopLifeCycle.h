#pragma once

#include <QObject>

class QGuiApplication;

// Turns the desktop's states into the phone's life cycle for the delegate and the kits. On a
// desktop the window is in front while it can be seen, whether or not another program has the
// keyboard: only a minimized or hidden window is in the background. A doctor typing elsewhere next
// to the app's window still gets an invitation at once.
class DesktopLifeCycle final : public QObject {
    Q_OBJECT
public:
    explicit DesktopLifeCycle(QGuiApplication& app, QObject* parent = nullptr);
    ~DesktopLifeCycle() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    Qt::ApplicationState m_state;
    bool m_wasInBackground = false;
};
