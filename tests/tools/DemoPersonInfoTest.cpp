/*
 * Fetches the demo service's doctor page and its QR picture without signing in, as a visitor
 * would. fetch() returns the HTTP status with the raw body, so it serves both the picture and the
 * page. The decoded code must hold exactly the address of the page that is loaded next.
 */
#include "Platform/kits/QrScanner.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The doctor's public page and the QR code that leads to it.
class DemoPersonInfoTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
    }
    std::pair<int, QByteArray> fetch(const QString& path)
    {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server().baseUrl() + path)));
        EXPECT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return { status, body };
    }

    standin::DemoService demo;
    QNetworkAccessManager nam;
};

TEST_F(DemoPersonInfoTest, QrCodeLeadsToTheDoctorsPage)
{
    const auto [status, png] = fetch("/api/qrcode/100");
    ASSERT_EQ(status, 200);
    // A body that is no picture becomes a null image, and the check for exactly one text is meant
    // to stop the test before texts[0] is read.
    const QStringList texts = platform::QrScanner::decode(QImage::fromData(png));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], server().baseUrl() + "/preview/doctor/100");
    EXPECT_EQ(fetch("/api/qrcode/99999").first, 404);

    const auto [pageStatus, page] = fetch("/preview/doctor/100");
    EXPECT_EQ(pageStatus, 200);
    EXPECT_TRUE(QString::fromUtf8(page).contains("赵双 医生"));
    // The clinic's line depends on the query: absent without clinic_id, naming the clinic with
    // 301.
    EXPECT_FALSE(QString::fromUtf8(page).contains("所属云诊所"));
    EXPECT_TRUE(
        QString::fromUtf8(fetch("/preview/doctor/100?clinic_id=301").second).contains("所属云诊所：朝阳社区诊所"));
    EXPECT_TRUE(QString::fromUtf8(fetch("/preview/doctor/desc-qrcode").second).contains("二维码详细功能"));
    EXPECT_EQ(fetch("/preview/doctor/99999").first, 404);
}

} // namespace
