/*
 * Runs QtLocationServices end to end: over a live TCP feed, from a log file, and with no source at
 * all. Where there is a source, the setting location/nmea is written before the services object is
 * built; then a manager is created, given its delegate and started, in that order. Fixes come in
 * through the event loop, so the tests wait for the Recorder to fill before they read it.
 */
#include "Platform/map/QtLocationServices.h"
#include "support/Harness.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <numeric>

namespace {

using namespace platform;

// Index i of previous belongs to index i of fixes, as one callback appends to both.
class Recorder final : public LocationManagerDelegate {
public:
    void didUpdateToLocation(LocationManager*, const Location& l, const std::optional<Location>& old) override
    {
        fixes.append(l);
        previous.append(old);
    }
    void didFailWithError(LocationManager*, LocationError e) override { errors.append(e); }
    QList<Location> fixes;
    QList<std::optional<Location>> previous;
    QList<LocationError> errors;
};

QByteArray sentence(const QByteArray& body)
{
    // The checksum is the XOR of the bytes between $ and *, neither included. It goes out as two
    // upper-case hex digits, so a sum of 5 has to be written 05.
    const int sum = std::accumulate(body.cbegin(), body.cend(), 0, [](int a, char c) { return a ^ c; });
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// A fix at 40°08.8350' N 116°13.1370' E, at the given second past 08:00.
QByteArray rmc(int second)
{
    // Degrees and minutes are run together here: 4008.8350 is 40 degrees and 8.835 minutes, or 40
    // + 8.835 / 60 = 40.14725. Second 1 gives the time 080001.00.
    return sentence("GPRMC,0800" + QByteArray::number(second).rightJustified(2, '0')
        + ".00,A,4008.8350,N,11613.1370,E,0.5,90.0,161226,,,A");
}

using LocationServicesTest = harness::AppTest;

TEST_F(LocationServicesTest, TheRealProviderYieldsTheFixesOfALiveNmeaFeed)
{
    QTcpServer feed;
    // No port is named, so the system picks a free one, and the setting can only be written after
    // this call.
    ASSERT_TRUE(feed.listen(QHostAddress::LocalHost));
    setSetting(QStringLiteral("location/nmea"), QStringLiteral("socket://127.0.0.1:%1").arg(feed.serverPort()));
    QtLocationServices services;
    EXPECT_TRUE(services.locationServicesEnabled());
    EXPECT_EQ(services.authorizationStatus(), AuthorizationStatus::AuthorizedAlways);
    std::unique_ptr<LocationManager> manager = services.createManager();
    Recorder recorder;
    manager->setDelegate(&recorder);
    manager->startUpdatingLocation();
    ASSERT_TRUE(harness::waitUntil([&] { return feed.hasPendingConnections(); }));
    QTcpSocket* peer = feed.nextPendingConnection();
    // Written after the start, as a receiver hears them.
    peer->write(rmc(0) + rmc(1));
    ASSERT_TRUE(harness::waitUntil([&] { return recorder.fixes.size() >= 2; }));
    const Location& fix = recorder.fixes[1];
    EXPECT_NEAR(fix.coordinate.latitude, 40 + 8.835 / 60, 1e-9);
    EXPECT_NEAR(fix.coordinate.longitude, 116 + 13.137 / 60, 1e-9);
    EXPECT_NEAR(fix.course, 90.0, 1e-9);
    EXPECT_EQ(fix.timestamp.toUTC().time(), QTime(8, 0, 1));
    // The first fix has no predecessor; from the second on, the manager hands over the one before.
    EXPECT_FALSE(recorder.previous[0].has_value());
    ASSERT_TRUE(recorder.previous[1].has_value());
    EXPECT_EQ(recorder.previous[1]->timestamp, recorder.fixes[0].timestamp);

    // Stopped, the manager passes nothing on: the sentence reaches the app's end of the feed, and once
    // the feed has told its readers, no fix has come of it.
    auto* feedEnd = manager->findChild<QTcpSocket*>();
    // The socket is looked up among the manager's children; without it there is no telling when
    // the third sentence has arrived.
    ASSERT_TRUE(feedEnd);
    QSignalSpy arrived(feedEnd, &QIODevice::readyRead);
    manager->stopUpdatingLocation();
    peer->write(rmc(2));
    peer->flush();
    ASSERT_TRUE(harness::waitUntil([&] { return !arrived.isEmpty(); }));
    harness::processEvents();
    EXPECT_EQ(recorder.fixes.size(), 2);
}

TEST_F(LocationServicesTest, ALogFileIsReplayed)
{
    const QString path = tempPath() + QStringLiteral("/beijing.nmea");
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(rmc(0) + rmc(1));
    // Closing puts the buffered sentences on disk before the provider opens the file.
    log.close();
    setSetting(QStringLiteral("location/nmea"), path);
    QtLocationServices services;
    std::unique_ptr<LocationManager> manager = services.createManager();
    Recorder recorder;
    manager->setDelegate(&recorder);
    manager->startUpdatingLocation();
    ASSERT_TRUE(harness::waitUntil([&] { return recorder.fixes.size() >= 2; }, 8000));
    EXPECT_NEAR(recorder.fixes[0].coordinate.latitude, 40 + 8.835 / 60, 1e-9);
}

TEST_F(LocationServicesTest, WithoutASourceLocationIsOffAndDenied)
{
    QtLocationServices services(QtLocationServices::SourceFactory {});
    EXPECT_FALSE(services.locationServicesEnabled());
    EXPECT_EQ(services.authorizationStatus(), AuthorizationStatus::Denied);
    std::unique_ptr<LocationManager> manager = services.createManager();
    Recorder recorder;
    manager->setDelegate(&recorder);
    manager->startUpdatingLocation();
    // Nothing waits before this check: the refusal has to reach the delegate within
    // startUpdatingLocation itself.
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_EQ(recorder.errors.first(), LocationError::Denied);
}

} // namespace
