#pragma once

#include "Platform/ui/WebEngineModule.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace platform {

// A web page inside a screen, on Qt WebEngine, with the load progress the screens show. Only the
// service's own kind of address is opened: https anywhere and plain http only on this machine; any
// other address, and a link inside the page that leads to one, leaves the page as it is (a first
// load of such an address gives an empty page). Pages get no bridge to the app's code, and a failed
// load shows no error page of the engine's own.
//
// The engine comes from the web page module, loaded when the first view is made. Without the module
// the view stays empty and loads nothing.
class WebView final : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Loads the address when it may be opened; false (and an empty page) otherwise.
    bool loadRequest(const QUrl& url);
    static bool mayOpen(const QUrl& url);

    QUrl url() const;
    QString pageTitle() const;
    bool isLoading() const { return m_loading; }
    // The last progress reported, 0 to 1.
    double progress() const { return m_progress; }
    // The page's text as a reader sees it, delivered later on the GUI thread.
    void toPlainText(std::function<void(const QString&)> callback) const;

signals:
    // 0 when a load starts, values in between, 1 when it has finished (whether or not it succeeded).
    void progressChanged(double progress);
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void report(double progress);

    WebEngineModule::Page* m_page = nullptr;
    QPointer<QWidget> m_pageWidget;
    bool m_loading = false;
    double m_progress = 0;
};

} // namespace platform
