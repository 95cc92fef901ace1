#pragma once

#include <QUrl>
#include <memory>

namespace platform {

// Hands an address to the desktop, as the phone's openURL: does. A `tel:` address opens only when
// the desktop has a handler for the scheme; without one nothing happens.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address went to a handler.
    virtual bool openURL(const QUrl& url) = 0;

    static std::shared_ptr<UrlOpener> createDefault();
};

// The desktop's handlers, asked through xdg-mime and QDesktopServices.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openURL(const QUrl& url) override;
    static bool hasHandlerForScheme(const QString& scheme);
};

} // namespace platform
