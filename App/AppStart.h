#pragma once

class QApplication;

// What the process entry hands over to: the application's own start-up.
class AppStart final {
public:
    static void configureApplication(QApplication& app);
    static int run(QApplication& app);
};
