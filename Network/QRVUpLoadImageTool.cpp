/*
 * Turns pictures into JPEG form parts, posts them to the image store and sorts the service's JSON
 * answer into a success or a failure block. Both upload methods take the same path: collect the
 * token field, encode in memory, hand everything to the one uploader and judge the answer in its
 * completion callback. The single-picture upload also drives a progress ring, which is held by the
 * process-wide tool and so outlasts the call that set it.
 */
#include "Network/QRVUpLoadImageTool.h"

#include "Models/Base/JsonNumber.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/net/MultipartUploader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonObject>

// The uploader is a Qt child of the tool, so the raw pointer needs no delete.
QRVUpLoadImageTool::QRVUpLoadImageTool()
    : m_uploader(new platform::MultipartUploader(BaseRequest::shared().networkAccessManager(), this))
{
}

QRVUpLoadImageTool& QRVUpLoadImageTool::shared()
{
    // The initialiser runs once, on the first call. That call needs an existing QCoreApplication,
    // because a null parent would leave the tool without an owner.
    static QRVUpLoadImageTool* instance = [] {
        auto* tool = new QRVUpLoadImageTool;
        // Dies with the application object, with the request road whose HTTP client it uses.
        tool->setParent(QCoreApplication::instance());
        return tool;
    }();
    return *instance;
}

QString QRVUpLoadImageTool::progressText(double fractionCompleted)
{
    // The fraction becomes a percentage with two decimals: 0.256 is shown as 25.60%.
    return QStringLiteral("上传进度 : %1%").arg(fractionCompleted * 100.0, 0, 'f', 2);
}

void QRVUpLoadImageTool::refreshUI(double fractionCompleted)
{
    if (m_ring)
        m_ring->setProgress(fractionCompleted, progressText(fractionCompleted));
}

void QRVUpLoadImageTool::postImageWithImage(const QImage& image, QWidget* view, Success success, Failure failure)
{
    // One slot for the whole process: a second upload takes the ring over.
    if (view) {
        UploadProgressRings* rings = UploadProgressRings::current();
        // With no ring maker installed the slot becomes null, which is why refreshUI and the
        // completion callback test it first.
        m_ring = rings ? rings->ringOn(view) : nullptr;
    }

    platform::MultipartUploader::FormFields fields;
    const QString token = platform::Services::defaults().stringForKey(SessionKeys::userToken);
    // Without a stored token the field is left out altogether rather than sent empty.
    if (!token.isEmpty())
        fields.push_back({ QStringLiteral("access_token"), token });

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 50);

    const QUrl url(quordoctorApi::getServerApi(endpoint::image::upload));
    m_uploader->upload(
        url, fields, { QStringLiteral("image"), QStringLiteral("image"), QStringLiteral("image/jpeg"), jpeg },
        [this](qint64 sent, qint64 total) {
            // A total of zero or less gives no usable fraction, so the ring keeps its last state.
            if (total > 0)
                refreshUI(double(sent) / double(total));
        },
        [this, success = std::move(success), failure = std::move(failure)](
            int, const std::optional<QJsonObject>& answer, const std::optional<platform::NetError>& error) {
            std::optional<QString> msg;
            bool ok = false;
            QString href;
            if (answer) {
                const int status = JsonNumber::integerOf<int>(answer->value(QStringLiteral("status")));
                const QJsonValue m = answer->value(QStringLiteral("msg"));
                if (m.isString())
                    msg = m.toString();
                href = answer->value(QStringLiteral("data")).toObject().value(QStringLiteral("image_href")).toString();
                // Status 200 without an address counts as a failure, so the failure block must
                // cope with an absent error and perhaps an absent msg too.
                ok = status == 200 && !href.isEmpty();
            }
            if (ok) {
                if (success)
                    success(href);
            } else if (failure) {
                failure(error, msg);
            }
            if (m_ring)
                m_ring->hide();
        });
}

void QRVUpLoadImageTool::postImagesWithImages(
    const QList<QImage>& images, int jpegQuality, Success success, Failure failure)
{
    platform::MultipartUploader::FormFields fields;
    const QString token = platform::Services::defaults().stringForKey(SessionKeys::userToken);
    if (!token.isEmpty())
        fields.push_back({ QStringLiteral("access_token"), token });

    QList<platform::UploadFilePart> parts;
    for (int i = 0; i < images.size(); ++i) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        images.at(i).save(&buffer, "JPEG", jpegQuality);
        // Names count from 1 in list order: the picture at index 0 goes as image1.
        const QString name = QStringLiteral("image%1").arg(i + 1);
        parts.push_back({ name, name, QStringLiteral("image/jpeg"), jpeg });
    }

    const QUrl url(quordoctorApi::getServerApi(endpoint::image::uploadList));
    m_uploader->upload(url, fields, parts, {},
        [success = std::move(success), failure = std::move(failure)](
            int, const std::optional<QJsonObject>& answer, const std::optional<platform::NetError>& error) {
            std::optional<QString> msg;
            if (answer) {
                const QJsonValue m = answer->value(QStringLiteral("msg"));
                if (m.isString())
                    msg = m.toString();
                if (JsonNumber::integerOf<int>(answer->value(QStringLiteral("status"))) == 200) {
                    const QJsonValue href
                        = answer->value(QStringLiteral("data")).toObject().value(QStringLiteral("image_href"));
                    // Unlike the single upload, a missing or non-text image_href still counts as
                    // success here and arrives as an empty string.
                    if (success)
                        success(href.isString() ? href.toString() : QString());
                    // Leaves before the failure call below, even when the caller gave no success
                    // block.
                    return;
                }
            }
            if (failure)
                failure(error, msg);
        });
}
