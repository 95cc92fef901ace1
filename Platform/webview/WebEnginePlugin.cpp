#include "Platform/webview/WebEnginePlugin.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform {

namespace {

QLoggingCategory::CategoryFilter g_otherCategoryFilter = nullptr;

// The engine of Qt 6.4, as it starts, reports its GL set-up on this category and reads the global
// shared GL context for it without checking that there is one; it crashes unless that report is off.
void keepEngineGlReportOff(QLoggingCategory* category)
{
    if (g_otherCategoryFilter)
        g_otherCategoryFilter(category);
    if (qstrcmp(category->categoryName(), "qt.webenginecontext") == 0)
        category->setEnabled(QtInfoMsg, false);
}

// Keeps the page on the addresses its owner allows, whatever its links and scripts ask for.
class GuardedPage final : public QWebEnginePage {
public:
    GuardedPage(std::function<bool(const QUrl&)> mayOpen, QObject* parent)
        : QWebEnginePage(parent)
        , m_mayOpen(std::move(mayOpen))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return m_mayOpen && m_mayOpen(url); }
    // No pop-up windows: a link that asks for one opens nothing.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    std::function<bool(const QUrl&)> m_mayOpen;
};

class EngineView final : public QWebEngineView, public WebEngineModule::Page {
public:
    EngineView(QWidget* parent, WebEngineModule::Events events)
        : QWebEngineView(parent)
        , m_events(std::move(events))
    {
        auto* page = new GuardedPage(m_events.mayOpen, this);
        QWebEngineSettings* settings = page->settings();
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        setPage(page);
        connect(this, &QWebEngineView::loadStarted, this, [this] {
            if (m_events.loadStarted)
                m_events.loadStarted();
        });
        connect(this, &QWebEngineView::loadProgress, this, [this](int percent) {
            if (m_events.loadProgress)
                m_events.loadProgress(percent);
        });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (m_events.loadFinished)
                m_events.loadFinished(ok);
        });
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }
    void toPlainText(std::function<void(const QString&)> callback) const override
    {
        page()->toPlainText([callback = std::move(callback)](const QString& text) {
            if (callback)
                callback(text);
        });
    }

private:
    WebEngineModule::Events m_events;
};

} // namespace

WebEnginePlugin::WebEnginePlugin()
{
    // The app makes no global shared GL context: on a desktop that context alone is half the memory
    // of a start, and most sessions never open a page. Without one the engine cannot hand its frames
    // over as GL textures, so pages are composited in software and the view draws them with Qt
    // Quick's software renderer, which needs no GL context of its own either.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    g_otherCategoryFilter = QLoggingCategory::installFilter(&keepEngineGlReportOff);
}

WebEngineModule::Page* WebEnginePlugin::createPage(QWidget* parent, Events events)
{
    return new EngineView(parent, std::move(events));
}

} // namespace platform
