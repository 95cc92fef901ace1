/*
 * Sends files through the multipart uploader to a local test server and compares what arrives with
 * bytes built by hand. The tests that use the network go through the fixture's upload(), which
 * runs the event loop until the completion callback has filled a shared Outcome; the server's
 * answers have to be registered before that call. The remaining tests call encodeBody() directly
 * with a boundary of their own, so escaping and decoding are checked without a request.
 */
#include "Platform/net/MultipartUploader.h"
#include "support/Harness.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

using platform::MultipartUploader;
using platform::NetError;
using platform::UploadFilePart;
using standin::Answer;

namespace {

// The starting values differ from those of a finished upload: httpStatus -1 is not the 0 expected
// when no HTTP answer came. calls is a counter beside the flag so that a second completion shows.
struct Outcome {
    bool called = false;
    int calls = 0;
    int httpStatus = -1;
    std::optional<QJsonObject> answer;
    std::optional<NetError> error;
    QList<QPair<qint64, qint64>> progress;
};

class UploaderTest : public harness::AppTest {
protected:
    // Starts one upload and waits up to 10 seconds for it to complete. The callbacks share
    // ownership of the Outcome, so one that fires after a time-out still writes to a live object.
    // On a time-out the expectation fails, but the Outcome is returned all the same, with calls at
    // 0.
    std::shared_ptr<Outcome> upload(
        const QUrl& url, const UploadFilePart& file, const MultipartUploader::FormFields& fields = {})
    {
        auto out = std::make_shared<Outcome>();
        m_uploader.upload(
            url, fields, file,
            [out](qint64 sent, qint64 total) {
                out->progress.push_back({ sent, total });
            },
            [out](int http, const std::optional<QJsonObject>& answer, const std::optional<NetError>& error) {
                out->called = true;
                ++out->calls;
                out->httpStatus = http;
                out->answer = answer;
                out->error = error;
            });
        EXPECT_TRUE(harness::waitUntil([&] { return out->called; }, 10000));
        // One more turn of the event loop lets a duplicate completion arrive before the caller
        // compares calls with 1.
        harness::processEvents();
        return out;
    }

    QUrl url(const QString& path) { return QUrl(server().baseUrl() + path); }

    // The bytes are no real picture. i * 7 % 256 runs through all 256 byte values, as 7 and 256
    // share no factor, so a body of some size holds zeros, line breaks and high bytes.
    static UploadFilePart jpeg(qsizetype size)
    {
        QByteArray data(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char(i * 7 % 256);
        return { QStringLiteral("image"), QStringLiteral("image"), QStringLiteral("image/jpeg"), data };
    }

    // The app's uploader sends through the request road's client; here the test owns one.
    QNetworkAccessManager m_nam;
    // Must stay below m_nam: members are built in order of declaration and destroyed in reverse,
    // so the uploader goes before the manager it refers to.
    MultipartUploader m_uploader { m_nam };
};

TEST_F(UploaderTest, SendsTheFieldsAndTheFileAsMultipartAndReportsProgress)
{
    server().on(QStringLiteral("/api/image/upload"),
        Answer::envelope(QJsonObject { { QStringLiteral("image_href"), QStringLiteral("/upload/a.jpg") } }));
    const UploadFilePart file = jpeg(3 * 1024 * 1024);
    // Plus, slash and equals sign would change under URL encoding. In a multipart body they have
    // to travel as they are, as the expected bytes below show.
    const auto out = upload(url(QStringLiteral("/api/image/upload")), file,
        { { QStringLiteral("access_token"), QStringLiteral("tok+en/=") } });

    EXPECT_EQ(out->calls, 1);
    EXPECT_EQ(out->httpStatus, 200);
    EXPECT_FALSE(out->error);
    ASSERT_TRUE(out->answer);
    EXPECT_EQ((*out->answer)[QStringLiteral("data")][QStringLiteral("image_href")].toString(),
        QStringLiteral("/upload/a.jpg"));

    const auto requests = server().requestsTo(QStringLiteral("/api/image/upload"));
    ASSERT_EQ(requests.size(), 1);
    const standin::RecordedRequest& r = requests.first();
    EXPECT_EQ(r.method, QStringLiteral("POST"));
    ASSERT_TRUE(r.contentType.startsWith("multipart/form-data; boundary="));
    // The uploader picks the boundary itself here, so it is read back from the header to build the
    // expected body.
    const QByteArray boundary = r.contentType.mid(r.contentType.indexOf('=') + 1);
    const QByteArray expected = "--" + boundary + "\r\n"
        + "Content-Disposition: form-data; name=\"access_token\"\r\n\r\ntok+en/=\r\n" + "--" + boundary + "\r\n"
        + "Content-Disposition: form-data; name=\"image\"; filename=\"image\"\r\n" + "Content-Type: image/jpeg\r\n\r\n"
        + file.data + "\r\n--" + boundary + "--\r\n";
    // Compared inside EXPECT_TRUE so that a mismatch prints two sizes and not three megabytes of
    // data.
    EXPECT_TRUE(r.body == expected) << "body of " << r.body.size() << " bytes, expected " << expected.size();

    ASSERT_FALSE(out->progress.isEmpty());
    // The final report must be complete, and its total counts the whole encoded body, with part
    // headers and boundaries, not just the file.
    EXPECT_EQ(out->progress.last().first, out->progress.last().second);
    EXPECT_EQ(out->progress.last().second, expected.size());
    // Strictly greater: a repeated byte count fails as well as a falling one.
    for (qsizetype i = 1; i < out->progress.size(); ++i)
        EXPECT_GT(out->progress[i].first, out->progress[i - 1].first);
}

TEST_F(UploaderTest, EveryFailureEndsInOneCompletionWithAnError)
{
    // Four answers that do arrive but hold no usable object: an error status, HTML, JSON cut
    // short, and valid JSON whose top level is an array.
    server().on(QStringLiteral("/http-error"), Answer::raw("{\"status\":500}", "application/json", 500));
    server().on(QStringLiteral("/html"), Answer::raw("<html></html>", "text/html"));
    server().on(QStringLiteral("/broken"), Answer::raw("{\"status\":", "application/json"));
    server().on(QStringLiteral("/array"), Answer::raw("[]", "text/json"));
    Answer cut;
    cut.cutConnection = true;
    server().on(QStringLiteral("/cut"), cut);

    // Listening and closing again yields a port number on which nothing listens any more, so the
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl deadPort(QStringLiteral("http://127.0.0.1:%1/api/image/upload").arg(closed.serverPort()));
    closed.close();

    struct Case {
        QUrl url;
        int httpStatus;
    };
    // The status is passed on even when the body is unusable, hence 200 beside an error. It is 0
    // where no HTTP answer exists: the cut connection, the closed port and the plain http address
    // of another machine.
    const Case cases[] = {
        { url(QStringLiteral("/http-error")), 500 },
        { url(QStringLiteral("/html")), 200 },
        { url(QStringLiteral("/broken")), 200 },
        { url(QStringLiteral("/array")), 200 },
        { url(QStringLiteral("/cut")), 0 },
        { deadPort, 0 },
        { QUrl(QStringLiteral("http://example.org/api/image/upload")), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const auto out = upload(c.url, jpeg(1000));
        EXPECT_EQ(out->calls, 1);
        EXPECT_EQ(out->httpStatus, c.httpStatus);
        EXPECT_FALSE(out->answer);
        ASSERT_TRUE(out->error);
        EXPECT_NE(out->error->code, 0);
    }
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/api/image/upload")).isEmpty())
        << "nothing is sent over plain http to another machine";
    // Failed uploads have to leave the uploader's count of running ones too.
    EXPECT_EQ(m_uploader.runningCount(), 0);
}

TEST_F(UploaderTest, NamesCannotBreakOutOfTheirPartHeader)
{
    // Quotes and line breaks in names are percent-encoded, so a"b followed by CR LF becomes
    // a%22b%0D%0A and stays inside the quoted value. For the content type the test asks just that
    // its line break starts no new header.
    const UploadFilePart file { QStringLiteral("image"), QStringLiteral("a\"b\r\nX-Injected: 1"),
        QStringLiteral("image/jpeg\r\nX-Other: 2"), QByteArray("data") };
    const QByteArray body
        = MultipartUploader::encodeBody({ { QStringLiteral("na\"me"), QStringLiteral("v") } }, file, "B");
    EXPECT_FALSE(body.contains("\r\nX-Injected"));
    EXPECT_FALSE(body.contains("\r\nX-Other"));
    EXPECT_TRUE(body.contains("name=\"na%22me\""));
    EXPECT_TRUE(body.contains("filename=\"a%22b%0D%0AX-Injected: 1\""));
}

// What the uploader sends, the stand-in reads back: fields in order, the file whole, even when
// the data holds line breaks and dashes.
TEST_F(UploaderTest, TheStandInReadsBackWhatIsSent)
{
    // The data holds a line reading --B, which is the beginning of the real delimiter --Bx. A
    // reader that matched only part of the boundary would end the file there.
    const QByteArray data("\xFF\xD8\xFF\r\n--B\r\n--\r\n\xFF\xD9", 15);
    const UploadFilePart file { QStringLiteral("image"), QStringLiteral("image"), QStringLiteral("image/jpeg"), data };
    const QByteArray body = MultipartUploader::encodeBody(
        { { QStringLiteral("access_token"), QStringLiteral("t 1") }, { QStringLiteral("名"), QStringLiteral("值") } },
        file, "Bx");
    QList<QPair<QString, QString>> fields;
    QList<standin::FormFile> files;
    // The boundary parameter is in quotes here, and they must not be taken as part of it.
    standin::StandInServer::decodeMultipart("multipart/form-data; boundary=\"Bx\"", body, fields, files);
    EXPECT_EQ(fields,
        (QList<QPair<QString, QString>> { { QStringLiteral("access_token"), QStringLiteral("t 1") },
            { QStringLiteral("名"), QStringLiteral("值") } }));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].name, "image");
    EXPECT_EQ(files[0].data, data);

    // Neither a content type without a boundary nor a body cut in half, which lacks its closing
    // delimiter, may yield a file. Both calls fill the same list, so one check covers them.
    fields.clear();
    files.clear();
    standin::StandInServer::decodeMultipart("multipart/form-data", body, fields, files);
    standin::StandInServer::decodeMultipart(
        "multipart/form-data; boundary=Bx", body.left(body.size() / 2), fields, files);
    EXPECT_TRUE(files.isEmpty());
}

} // namespace
