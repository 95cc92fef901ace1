#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

enum class MessageComposeResult { Cancelled, Sent, Failed };

// The text-message composer: whether this device can send text messages, and a composer opened with
// a body and recipients that reports how it ended.
class SmsComposer {
public:
    using Finished = std::function<void(MessageComposeResult)>;

    virtual ~SmsComposer() = default;
    // The composer of this machine: LocalSmsComposer.
    static std::shared_ptr<SmsComposer> createDefault();

    virtual bool canSendText() = 0;
    // `finished` runs once the composer knows the outcome; a composer that hands the message to
    // another program calls it only when the hand-over fails, since it never learns more.
    virtual void compose(const QString& body, const QStringList& recipients, Finished finished) = 0;

    // "sms:" followed by the recipients (comma-separated) and "?body=" with the percent-encoded body.
    static QUrl smsUrl(const QString& body, const QStringList& recipients);
};

// Text messages on a desktop: the program registered for "sms:" addresses (asked of xdg-mime) gets
// the message. Without such a program the machine cannot send text messages.
class LocalSmsComposer final : public SmsComposer {
public:
    static constexpr int kQueryTimeoutMs = 2000;
    // The desktop's handler for a scheme ("" when none), and what opens a URL with it.
    using HandlerQuery = std::function<QString(const QString& scheme)>;
    using UrlOpener = std::function<bool(const QUrl& url)>;

    LocalSmsComposer();
    LocalSmsComposer(HandlerQuery query, UrlOpener open);

    bool canSendText() override;
    void compose(const QString& body, const QStringList& recipients, Finished finished) override;

    // Runs `xdg-mime query default x-scheme-handler/<scheme>`, bounded by kQueryTimeoutMs.
    static QString queryDesktopHandler(const QString& scheme);

private:
    HandlerQuery m_query;
    UrlOpener m_open;
    std::optional<bool> m_canSend;
};

} // namespace platform
