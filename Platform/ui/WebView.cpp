#include "Platform/ui/WebView.h"

#include "Platform/net/UrlPolicy.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform {

namespace {

// Keeps the page on the service's kind of address whatever its links and scripts ask for.
class GuardedPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return WebView::mayOpen(url); }
    // No pop-up windows: a link that asks for one opens nothing.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
    , m_view(new QWebEngineView(this))
{
    auto* page = new GuardedPage(m_view);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_view->setPage(page);
    m_view->setGeometry(rect());

    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        report(0);
    });
    connect(m_view, &QWebEngineView::loadProgress, this, [this](int percent) {
        if (m_loading && percent > 0 && percent < 100)
            report(percent / 100.0);
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        report(1);
        emit loadFinished(ok);
    });
}

WebView::~WebView() = default;

bool WebView::mayOpen(const QUrl& url)
{
    return url.isValid() && !url.isRelative() && isAllowedServiceUrl(url);
}

bool WebView::loadRequest(const QUrl& url)
{
    if (!mayOpen(url))
        return false;
    m_view->load(url);
    return true;
}

QUrl WebView::url() const
{
    return m_view->url();
}

QString WebView::pageTitle() const
{
    return m_view->title();
}

void WebView::toPlainText(std::function<void(const QString&)> callback) const
{
    m_view->page()->toPlainText([callback = std::move(callback)](const QString& text) {
        if (callback)
            callback(text);
    });
}

void WebView::report(double progress)
{
    m_progress = progress;
    emit progressChanged(progress);
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

} // namespace platform
