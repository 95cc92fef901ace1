#pragma once

#include "standin/StandInServer.h"

#include <QJsonObject>
#include <QString>

namespace standin {

// The demo service behind the local run: accounts, their records and the edits made during the run,
// kept in memory and seeded from the fixture files.
class DemoService final {
public:
    DemoService();
    void install(StandInServer& server);

    // The app's configuration pointing at this service, with the demo's client secrets and kit ids.
    bool writeAppConfig(const QString& path, const QString& baseUrl) const;

    static QJsonObject fixture(const QString& name); // ":/fixtures/<name>.json"

private:
    QJsonObject m_accounts;
};

} // namespace standin
