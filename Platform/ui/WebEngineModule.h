#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace platform {

// What the web page module offers: pages on Qt WebEngine. The engine costs a start some 200 ms and
// 20 MB whether or not a page is ever opened, so it lives in a module of its own that `WebView`
// loads on the first page. Only Qt crosses this line: the module needs nothing of ours, and our
// code needs nothing of the engine.
class WebEngineModule {
public:
    // What a page reports, on the GUI thread.
    struct Events {
        // Asked before every navigation, a link or a script's included; false keeps the page as it is.
        std::function<bool(const QUrl&)> mayOpen;
        std::function<void()> loadStarted;
        std::function<void(int percent)> loadProgress;
        std::function<void(bool ok)> loadFinished;
    };

    // One page: a widget without pop-up windows, error pages of the engine's own, or any bridge to
    // the app's code.
    class Page {
    public:
        virtual ~Page() = default;
        virtual QWidget* widget() = 0;
        virtual void load(const QUrl& url) = 0;
        virtual QUrl url() const = 0;
        virtual QString title() const = 0;
        virtual void toPlainText(std::function<void(const QString&)> callback) const = 0;
    };

    virtual ~WebEngineModule() = default;
    // The page's widget is a child of parent and goes with it.
    virtual Page* createPage(QWidget* parent, Events events) = 0;
};

} // namespace platform

#define QUORDOCTOR_WEB_ENGINE_MODULE_IID "org.quordoctor.WebEngineModule/1"
Q_DECLARE_INTERFACE(platform::WebEngineModule, QUORDOCTOR_WEB_ENGINE_MODULE_IID)
