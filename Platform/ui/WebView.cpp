#include "Platform/ui/WebView.h"

#include "Platform/net/UrlPolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTimer>

namespace platform {

namespace {

// Loaded once, on the first page. Only two places are looked in: beside the executable (an installed
// app) and the build tree this was built in (the tests, scripts/run); a search path taken from the
// environment or the working folder could bring in anyone's library.
WebEngineModule* engineModule()
{
    static WebEngineModule* const module = []() -> WebEngineModule* {
        const QString name = QStringLiteral(QUORDOCTOR_WEBVIEW_MODULE_NAME);
        const QStringList dirs { QCoreApplication::applicationDirPath(), QStringLiteral(QUORDOCTOR_WEBVIEW_BUILD_DIR) };
        QStringList errors;
        for (const QString& dir : dirs) {
            const QFileInfo file(QDir(dir), name);
            if (dir.isEmpty() || !file.isAbsolute() || !file.isFile())
                continue;
            // The loader may go: a plugin stays loaded until the application ends.
            QPluginLoader loader(file.absoluteFilePath());
            if (auto* module = qobject_cast<WebEngineModule*>(loader.instance()))
                return module;
            errors << loader.errorString();
        }
        qWarning("The web page module %s could not be loaded: %s", qPrintable(name),
            errors.isEmpty() ? "not found" : qPrintable(errors.join(QStringLiteral("; "))));
        return nullptr;
    }();
    return module;
}

} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    WebEngineModule* module = engineModule();
    if (!module)
        return;
    WebEngineModule::Events events;
    events.mayOpen = &WebView::mayOpen;
    events.loadStarted = [this] {
        m_loading = true;
        report(0);
    };
    events.loadProgress = [this](int percent) {
        if (m_loading && percent > 0 && percent < 100)
            report(percent / 100.0);
    };
    events.loadFinished = [this](bool ok) {
        m_loading = false;
        report(1);
        emit loadFinished(ok);
    };
    m_page = module->createPage(this, std::move(events));
    m_pageWidget = m_page->widget();
    m_pageWidget->setGeometry(rect());
}

WebView::~WebView()
{
    // The page goes first: while it is torn down it may still report to this view.
    delete m_pageWidget;
}

bool WebView::mayOpen(const QUrl& url)
{
    return url.isValid() && !url.isRelative() && isAllowedServiceUrl(url);
}

bool WebView::loadRequest(const QUrl& url)
{
    if (!mayOpen(url) || !m_pageWidget)
        return false;
    m_page->load(url);
    return true;
}

QUrl WebView::url() const
{
    return m_pageWidget ? m_page->url() : QUrl();
}

QString WebView::pageTitle() const
{
    return m_pageWidget ? m_page->title() : QString();
}

void WebView::toPlainText(std::function<void(const QString&)> callback) const
{
    if (m_pageWidget)
        m_page->toPlainText(std::move(callback));
    else if (callback)
        QTimer::singleShot(0, this, [callback = std::move(callback)] { callback(QString()); });
}

void WebView::report(double progress)
{
    m_progress = progress;
    emit progressChanged(progress);
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pageWidget)
        m_pageWidget->setGeometry(rect());
}

} // namespace platform
