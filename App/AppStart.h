#pragma once

class QApplication;

// What the process entry hands over to: the application's own start-up, its life-cycle events and
// the commands (pushes, callback URLs) that reach it from the command line.
class AppStart final {
public:
    static void configureApplication(QApplication& app);
    // Turns the desktop's application states into the delegate's life-cycle calls and the
    // application notifications the kits follow.
    static void connectLifeCycle(QApplication& app);
    static int run(QApplication& app);
};
