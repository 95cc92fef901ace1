#pragma once

#include <QStringList>

namespace logintest {

// The paths without what the chat tab asks for as the main UI first shows it (its rows and the news
// channels' icons): the log-in's own sequence is what these tests follow.
inline QStringList withoutChatTab(QStringList paths)
{
    for (const char* path :
        { "/api/channel/list", "/api/friend/pend-invite", "/api/information/count", "/api/friend/easemob" })
        paths.removeAll(QString::fromLatin1(path));
    paths.removeIf([](const QString& p) { return p.startsWith(QLatin1String("/demo-images/channel-")); });
    return paths;
}

} // namespace logintest
