/*
 * Serves a QR code for a doctor as a PNG and the HTML page that the code leads to. Both handlers
 * take the doctor's id from the last part of the path and answer 404 when it is no number or names
 * no doctor. The text in the code is the server's address followed by the prefix of the second
 * handler, so those two paths must change together. The handlers receive no session, so neither
 * page depends on who is signed in.
 */
#include "standin/DemoService.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QBuffer>
#include <QImage>

namespace standin {

namespace demo_person_info_detail {

QByteArray doctorQrPng(const QString& text)
{
    // Asking for size 0 by 0 gives the smallest matrix, one pixel per module, with a quiet border
    // of 2 modules.
    const ZXing::BitMatrix matrix
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(2).encode(text.toStdString(), 0, 0);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Enlarges by a whole factor without smoothing, so module edges stay sharp for scanners. The
    // smallest QR code has 21 modules a side; with its border that is 25, or 200 pixels.
    image.scaled(image.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(&buffer, "PNG");
    return png;
}

QString page(const QString& title, const QStringList& paragraphs)
{
    // The title fills both %1 marks at once. Titles and paragraphs are escaped because they come
    // from records and may hold "<" or "&".
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                                  "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}"
                                  "h1{font-size:20px;color:#22ad38}p{font-size:15px}</style></head><body><h1>%1</h1>")
                       .arg(title.toHtmlEscaped());
    for (const QString& p : paragraphs)
        html += QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped());
    return html + QStringLiteral("</body></html>");
}

qint64 lastNumber(const QString& path, bool* numeric)
{
    // "/api/qrcode/101" gives 101. A path that ends in "/" leaves an empty text, which sets
    // numeric to false.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toLongLong(numeric);
}

} // namespace demo_person_info_detail

// A doctor's public page, the QR code that leads to it and the page on what the code does.
void DemoService::installPersonInfo(StandInServer& server)
{
    namespace d = demo_person_info_detail;
    // The handler keeps a reference to the server and asks for its address on each request, so the
    // server and this service must outlive the handler's use.
    server.onPrefix(QStringLiteral("/api/qrcode/"), [this, &server](const RecordedRequest& request) {
        bool numeric = false;
        const qint64 id = d::lastNumber(request.path, &numeric);
        if (!numeric || !doctor(id))
            return Answer::raw("not found", "text/plain", 404);
        return Answer::raw(
            d::doctorQrPng(QStringLiteral("%1/preview/doctor/%2").arg(server.baseUrl()).arg(id)), "image/png");
    });
    server.onPrefix(QStringLiteral("/preview/doctor/"), [this](const RecordedRequest& request) {
        // This fixed page shares the doctors' prefix and has to be tested first, as its last part
        // is no number and would end in the 404 below.
        if (request.path == QLatin1String("/preview/doctor/desc-qrcode")) {
            const QString html = d::page(QStringLiteral("二维码详细功能"),
                { QStringLiteral("用户通过扫描二维码成为您的粉丝；"),
                    QStringLiteral("每成功邀请一名粉丝并且注册成为会员，平台将会有10元的现金奖励。"),
                    QStringLiteral("在您的群聊里可以与粉丝进行互动。") });
            return Answer::raw(html.toUtf8(), "text/html; charset=utf-8");
        }
        bool numeric = false;
        const qint64 id = d::lastNumber(request.path, &numeric);
        const std::optional<QJsonObject> record = numeric ? doctor(id) : std::nullopt;
        if (!record)
            return Answer::raw("not found", "text/plain", 404);
        QStringList lines { record->value(QStringLiteral("title")).toString(),
            record->value(QStringLiteral("hospital")).toString(),
            record->value(QStringLiteral("projectname")).toString(),
            record->value(QStringLiteral("superioritys")).toString(),
            record->value(QStringLiteral("descriptions")).toString() };
        if (const std::optional<QJsonObject> place = clinic(request.field(QStringLiteral("clinic_id")).toLongLong()))
            lines.prepend(QStringLiteral("所属云诊所：") + place->value(QStringLiteral("name")).toString());
        // Runs after the clinic line has been added, so that fields missing from the record leave
        // no empty paragraphs.
        lines.removeAll(QString());
        const QString html
            = d::page(record->value(QStringLiteral("realname")).toString() + QStringLiteral(" 医生"), lines);
        return Answer::raw(html.toUtf8(), "text/html; charset=utf-8");
    });
}

} // namespace standin
