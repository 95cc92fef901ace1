/*
 * Runs a table of addresses through isAllowedServiceUrl() and compares each answer with the
 * expected one.
 */
#include "Platform/net/UrlPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlPolicy, SessionsGoOverHttpsOrToThisMachineOnly)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        { "https://api.example.org/api/image/upload", true },
        { "http://127.0.0.1:8600/api", true },
        { "http://localhost:8600/api", true },
        { "http://localhost/api", true },
        { "http://[::1]:8600/api", true },
        { "http://127.8.9.10/api", true },
        { "http://api.example.org/api", false },
        { "http://10.0.0.2/api", false },
        { "ftp://127.0.0.1/file", false },
        { "https://", false },
        { "/api/image/upload", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::isAllowedServiceUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

} // namespace
