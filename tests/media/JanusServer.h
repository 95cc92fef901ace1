#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace harness {

// Spins the event loop until the condition holds or the bound (real time) runs out.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Saves a PNG of the widget under the build's shots/ folder and returns its path.
QString screenshot(QWidget* widget, const QString& name);

// A private Janus video-room server for one test, its configuration in a folder of its own. Real media
// runs only inside the private network namespace of scripts/media-namespace: outside it Janus would
// answer from the machine's network card.
class JanusServer final {
public:
    JanusServer() = default;
    ~JanusServer();
    JanusServer(const JanusServer&) = delete;
    JanusServer& operator=(const JanusServer&) = delete;

    // Why no real meeting can run here; empty when one can: inside the private namespace (its only
    // interfaces the loopback and the test link), with Janus and GStreamer's WebRTC elements installed.
    static QString unavailableReason();
    // The namespace's test address for media.
    static QString mediaAddress();

    bool start(QString* error);
    // Kills the server without a word to its clients, as a crash does.
    void kill();
    QUrl url() const { return m_url; }
    QString log() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QUrl m_url;
};

} // namespace harness
