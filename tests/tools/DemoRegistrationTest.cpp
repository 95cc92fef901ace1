/*
 * Sends forms with pictures to the demo service and checks that they are kept, served back and
 * filed as a doctor's documents. upload() encodes the fields and the file and hands them to
 * postRaw(), which also takes bodies that are wrong on purpose; fetch() then loads the address
 * that came back. SetUp signs in doctor 106, and most requests use that token. A picture has to be
 * uploaded first, because its address is what gets filed as a document.
 */
#include "Platform/net/MultipartUploader.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

using Reply = harness::RequestOutcome;

// The demo service keeps uploaded pictures and files a doctor's certification documents.
class DemoRegistrationTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
        token = grant("13800000006");
    }

    // Signs in and returns the token, or an empty text when refused. It takes the user name so
    // that a test can open a second doctor's session beside the one in token.
    QString grant(const QString& username)
    {
        const Reply r = harness::sendRequest("/oauth/auth",
            { { "username", username }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_doctor" }, { "client_secret", "standin-doctor-secret" } });
        return r.answer.value_or(QJsonObject()).value("access_token").toString();
    }

    // A real picture made in memory, so the service can recognise it and the tests can decode what
    // is served back.
    static QByteArray jpeg()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return data;
    }

    // Posts the body as it is; the answer's envelope, or its HTTP body when it is not JSON.
    QJsonObject postRaw(const QString& path, const QByteArray& contentType, const QByteArray& body)
    {
        // An answer that is not a JSON object becomes an empty one, whose status reads 0 and so
        // matches none of the expected codes.
        QNetworkRequest request(QUrl(server().baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply* reply = manager.post(request, body);
        EXPECT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // Takes a full address, as uploads return it. A path alone needs the server's base address in
    // front.
    QByteArray fetch(const QString& address)
    {
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(address)));
        EXPECT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    QJsonObject upload(const QString& path, const platform::MultipartUploader::FormFields& fields,
        const platform::UploadFilePart& file)
    {
        // The same boundary has to stand in the header and in the body, or the parts cannot be
        // told apart.
        const QByteArray boundary = "demo-boundary-7";
        return postRaw(path, "multipart/form-data; boundary=" + boundary,
            platform::MultipartUploader::encodeBody(fields, file, boundary));
    }

    // The data is an array here, not an object. It is requested anew on each call, so the size
    // shows the effect of the last change.
    QJsonArray documents()
    {
        const Reply r = harness::sendRequest("/api/user/qualification", { { "access_token", token } });
        return r.answer.value_or(QJsonObject()).value("data").toArray();
    }

    int sxLevel()
    {
        const Reply r = harness::sendRequest("/api/doctor/info", { { "access_token", token } });
        return r.answer.value_or(QJsonObject()).value("data").toObject().value("sx_level").toInt();
    }

    standin::DemoService demo;
    QNetworkAccessManager manager;
    QString token;
};

TEST_F(DemoRegistrationTest, UploadsAreKeptAndServedBackAndOthersRefused)
{
    const QJsonObject kept
        = upload("/api/image/upload", { { "access_token", token } }, { "image", "image.jpg", "image/jpeg", jpeg() });
    ASSERT_EQ(kept.value("status").toInt(), 200);
    const QString address = kept.value("data").toObject().value("image_href").toString();
    EXPECT_TRUE(address.startsWith(server().baseUrl() + "/uploads/"));
    // Decoding the fetched bytes shows that the address serves a readable picture and not just
    // some answer.
    EXPECT_FALSE(QImage::fromData(fetch(address)).isNull());

    // Each row has one thing wrong: no token gives 401; text in place of a picture, a part named
    // file instead of image, or a form without parts gives 400.
    const struct {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        int status;
    } refused[] = {
        { "no token", "multipart/form-data; boundary=b",
            platform::MultipartUploader::encodeBody({}, { "image", "i.jpg", "image/jpeg", jpeg() }, "b"), 401 },
        { "not a picture", "multipart/form-data; boundary=b",
            platform::MultipartUploader::encodeBody(
                { { "access_token", token } }, { "image", "i.jpg", "", "text" }, "b"),
            400 },
        { "no image part", "multipart/form-data; boundary=b",
            platform::MultipartUploader::encodeBody(
                { { "access_token", token } }, { "file", "i.jpg", "", jpeg() }, "b"),
            400 },
        { "a form without a picture", "application/x-www-form-urlencoded", "access_token=" + token.toUtf8(), 400 },
    };
    for (const auto& c : refused) {
        // Names the row in the message when a check in the loop fails.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(postRaw("/api/image/upload", c.contentType, c.body).value("status").toInt(), c.status);
    }

    // An avatar only for the session's own doctor.
    EXPECT_EQ(upload("/api/user/update-avatar", { { "access_token", token }, { "id", "101" } },
                  { "avatar", "avatar", "image/png", jpeg() })
                  .value("status")
                  .toInt(),
        403);
    // The part claims to be a PNG while its bytes are a JPEG. It is accepted, and the decoding
    // below goes by the content.
    const QJsonObject avatar = upload("/api/user/update-avatar", { { "access_token", token }, { "id", "106" } },
        { "avatar", "avatar", "image/png", jpeg() });
    ASSERT_EQ(avatar.value("status").toInt(), 200);
    EXPECT_FALSE(QImage::fromData(fetch(avatar.value("data").toObject().value("avatar").toString())).isNull());
}

TEST_F(DemoRegistrationTest, ChatPictureListsAreKeptAndTheirAddressesJoined)
{
    const QByteArray boundary = "demo-boundary-8";
    // The first picture is good in each call and the second is up to the caller, so one bad
    // picture can be shown to refuse the whole list.
    const auto post = [&](const platform::MultipartUploader::FormFields& fields, const QByteArray& second) {
        return postRaw("/api/image/upload-list", "multipart/form-data; boundary=" + boundary,
            platform::MultipartUploader::encodeBody(fields,
                QList<platform::UploadFilePart> {
                    { "image1", "image1", "image/jpeg", jpeg() }, { "image2", "image2", "image/jpeg", second } },
                boundary));
    };
    const QJsonObject kept = post({ { "access_token", token } }, jpeg());
    // The chat reads this path's status as a text.
    EXPECT_EQ(kept.value("status").toString(), "200");
    // Both addresses come in one text joined by a comma, so an address must not contain a comma
    // itself.
    const QStringList addresses = kept.value("data").toObject().value("image_href").toString().split(',');
    ASSERT_EQ(addresses.size(), 2);
    for (const QString& address : addresses)
        EXPECT_FALSE(QImage::fromData(fetch(address)).isNull()) << address.toStdString();

    // Refusals carry the status as a number, unlike the text of a success: toInt() would read a
    // text as 0.
    EXPECT_EQ(post({}, jpeg()).value("status").toInt(), 401);
    EXPECT_EQ(post({ { "access_token", token } }, "text").value("status").toInt(), 400);
    EXPECT_EQ(harness::sendRequest("/api/graphic/start", { { "access_token", token }, { "order_id", "201603050014" } })
                  .status,
        200);
    // The same order without a token must not start.
    EXPECT_NE(harness::sendRequest("/api/graphic/start", { { "order_id", "201603050014" } }).status, 200);
}

TEST_F(DemoRegistrationTest, DocumentsAreFiledReplacedAndWithdrawn)
{
    const QString picture
        = upload("/api/image/upload", { { "access_token", token } }, { "image", "image.jpg", "image/jpeg", jpeg() })
              .value("data")
              .toObject()
              .value("image_href")
              .toString();
    // Files a picture's address under a type for doctor 106 unless another is named, and returns
    // the HTTP status. An empty address declares the type without a picture.
    const auto apply = [&](const QString& type, const QString& href, const QString& doctor = "106") {
        return harness::sendRequest("/api/user/apply-verfity",
            { { "access_token", token }, { "doctor_id", doctor }, { "img_href", href }, { "type", type } })
            .status;
    };
    EXPECT_EQ(apply("9", picture), 200);
    EXPECT_EQ(apply("9", picture), 200);
    ASSERT_EQ(documents().size(), 1) << "a second picture of a kind replaces the first";
    EXPECT_EQ(documents()[0].toObject().value("file_url").toString(), picture);

    EXPECT_EQ(apply("13", picture), 200);
    // Filing type 13 also sets the doctor's level to 13, and declaring type 12 below moves it to
    // 12.
    EXPECT_EQ(sxLevel(), 13);
    // The honour declared without a proof: the proof goes, the honour stays.
    EXPECT_EQ(apply("12", QString()), 200);
    EXPECT_EQ(sxLevel(), 12);
    EXPECT_EQ(apply("13", QString()), 200);
    // Types 9 and 13 had been filed; after the two calls without a picture one document is left.
    EXPECT_EQ(documents().size(), 1);

    // The address is not one of the service's own, the type 7 is not accepted, and doctor 101 is
    // not the one signed in. None of the three may change the list, so its size is still 1.
    EXPECT_EQ(apply("9", "https://elsewhere.example/x.jpg"), 400);
    EXPECT_EQ(apply("7", picture), 400);
    EXPECT_EQ(apply("9", picture, "101"), 403);
    EXPECT_EQ(documents().size(), 1);

    // The fixture doctors' documents are pictures too.
    const QString other = grant("13800000001");
    const Reply list = harness::sendRequest("/api/user/qualification", { { "access_token", other } });
    const QString stored
        = list.answer.value_or(QJsonObject()).value("data").toArray().at(0).toObject().value("file_url").toString();
    ASSERT_FALSE(stored.isEmpty());
    // The fixtures store a path without a host, unlike the full addresses of uploads, so the base
    // address is put in front.
    EXPECT_FALSE(QImage::fromData(fetch(server().baseUrl() + stored)).isNull());
}

} // namespace
