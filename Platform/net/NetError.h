#pragma once

#include <QString>

namespace platform {

// A failure of the transport (no answer, an HTTP error status, an answer that is not JSON), in the
// phone's terms: a negative code for the network's own errors and a description for people.
struct NetError {
    int code = 0;
    QString description;

    // The phone's "not connected to the Internet" error, which screens show as it is.
    static constexpr int kNotConnectedCode = -1009;
    static NetError notConnected() { return { kNotConnectedCode, QStringLiteral("似乎已断开与互联网的连接。") }; }
};

} // namespace platform
