#include "Platform/kits/MeetingKit.h"

#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/JanusMeetingKit.h"
#include "Platform/kits/LocalMeetingKit.h"

namespace platform {

std::shared_ptr<MeetingKit> MeetingKit::createDefault()
{
    // A real meeting needs the configured media server and the private network namespace that keeps
    // its media off the machine's network (scripts/media-namespace); otherwise the local kit stands in.
    const QString server = Services::config().value(QStringLiteral("meeting/server"));
    if (server.isEmpty())
        return std::make_shared<LocalMeetingKit>();
    const QString address = qEnvironmentVariable("QUORDOCTOR_MEDIA_ADDRESS");
    std::optional<QString> unavailable = media::MediaPeer::unavailableReason();
    if (!unavailable)
        unavailable = media::MediaPeer::outsidePrivateNetwork();
    if (address.isEmpty())
        unavailable = qEnvironmentVariable(
            "QUORDOCTOR_MEDIA_UNAVAILABLE", QStringLiteral("not inside a private network namespace"));
    if (unavailable) {
        qInfo("meeting: the local meeting kit stands in for the real one: %s", qPrintable(*unavailable));
        return std::make_shared<LocalMeetingKit>();
    }
    JanusMeetingKit::Options options;
    options.server = QUrl(server);
    options.mediaAddress = address;
    options.source = JanusMeetingKit::deviceSource();
    return std::make_shared<JanusMeetingKit>(options);
}

} // namespace platform
