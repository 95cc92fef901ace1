/*
 * Signs order texts with one RSA key and answers payment requests by checking signatures against
 * that same key. open() loads the key or makes and stores it, and the object owns it from then on.
 * An order goes to signAnswer first; the caller appends the signature to the order text, and
 * payAnswer splits the two apart again and verifies them. Nothing about an order is remembered
 * between the calls, so the signed text alone decides the outcome.
 */
#include "standin/DemoMerchant.h"

#include "standin/DemoAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace standin {

namespace demo_merchant_detail {

constexpr int kKeyBits = 2048;

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Bio = std::unique_ptr<BIO, BioDeleter>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDeleter>;

// The caller owns the key returned; null means the text held no readable private key. The BIO
// reads straight from `pem` without copying, so the bytes must outlive it.
EVP_PKEY* readKey(const QByteArray& pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
}

QByteArray privateKeyPem(EVP_PKEY* key)
{
    Bio bio(BIO_new(BIO_s_mem()));
    // No cipher is passed, so the PEM is not encrypted, and the file's permissions alone keep the
    // key private.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // `data` points into the BIO's own buffer, so the bytes are copied before the BIO is freed on
    // return.
    return QByteArray(data, int(size));
}

bool writeOwnerOnly(const QString& path, const QByteArray& content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and moves it into place on commit, so a failed write
    // leaves no half a key at the path.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The permissions go on before the key does: no moment in which others could read it.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(content) != content.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QJsonObject payResult(const char* status, const QString& memo, const QString& result)
{
    return QJsonObject { { QStringLiteral("resultStatus"), QString::fromLatin1(status) },
        { QStringLiteral("memo"), memo }, { QStringLiteral("result"), result } };
}

} // namespace demo_merchant_detail

// Takes over the key, which the destructor frees.
DemoMerchant::DemoMerchant(EVP_PKEY* key)
    : m_key(key)
{
}

DemoMerchant::~DemoMerchant()
{
    EVP_PKEY_free(m_key);
}

QString DemoMerchant::defaultKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/merchant-key.pem");
}

std::unique_ptr<DemoMerchant> DemoMerchant::open(const QString& keyPath)
{
    namespace d = demo_merchant_detail;
    QFile existing(keyPath);
    // A file that exists but cannot be read or parsed is left alone and gives null. Making a new
    // key over it would lose the old one, and signatures made with that would no longer verify.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return nullptr;
        EVP_PKEY* key = d::readKey(existing.readAll());
        return key ? std::unique_ptr<DemoMerchant>(new DemoMerchant(key)) : nullptr;
    }
    EVP_PKEY* key = EVP_RSA_gen(d::kKeyBits);
    if (!key)
        return nullptr;
    // The object owns the key before the file is written, so a failed write frees it on return. A
    // key that was not stored is not used either, as it would be gone in the next run.
    std::unique_ptr<DemoMerchant> merchant(new DemoMerchant(key));
    if (!d::writeOwnerOnly(keyPath, d::privateKeyPem(key)))
        return nullptr;
    return merchant;
}

QByteArray DemoMerchant::publicKeyPem() const
{
    namespace d = demo_merchant_detail;
    d::Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), m_key) != 1)
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(size));
}

std::optional<QString> DemoMerchant::sign(const QString& text) const
{
    namespace d = demo_merchant_detail;
    const QByteArray data = text.toUtf8();
    d::MdCtx ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyCtx = nullptr;
    // keyCtx belongs to ctx and must not be freed here. verify() has to use the same digest and
    // padding, or no signature would match.
    if (!ctx || EVP_DigestSignInit(ctx.get(), &keyCtx, EVP_sha1(), nullptr, m_key) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyCtx, RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // The first call, without a buffer, only asks for the largest size; the second signs and sets
    // the real one. A 2048-bit key gives 256 bytes, which is 344 characters in Base64.
    if (EVP_DigestSign(ctx.get(), nullptr, &size, bytes, size_t(data.size())) != 1)
        return std::nullopt;
    QByteArray signature(qsizetype(size), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes, size_t(data.size()))
        != 1)
        return std::nullopt;
    signature.resize(qsizetype(size));
    return QString::fromLatin1(signature.toBase64());
}

bool DemoMerchant::verify(const QString& text, const QString& signature) const
{
    namespace d = demo_merchant_detail;
    const auto decoded = QByteArray::fromBase64Encoding(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return false;
    const QByteArray data = text.toUtf8();
    d::MdCtx ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyCtx = nullptr;
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), &keyCtx, EVP_sha1(), nullptr, m_key) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyCtx, RSA_PKCS1_PADDING) != 1)
        return false;
    // The result is 1 for a match, 0 for a mismatch and can be negative on an error, hence the
    // comparison with 1 and not a plain truth test.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
               size_t(decoded.decoded.size()), reinterpret_cast<const unsigned char*>(data.constData()),
               size_t(data.size()))
        == 1;
}

std::optional<std::pair<QString, QString>> DemoMerchant::splitSignedOrder(const QString& signedOrder)
{
    const QString signKey = QStringLiteral("&sign=\"");
    const QString tail = QStringLiteral("\"&sign_type=\"RSA\"");
    // The last match is taken, so an order text may itself contain the same mark. `at` is -1 when
    // the mark is missing and 0 when no order text precedes it; both are refused.
    const qsizetype at = signedOrder.lastIndexOf(signKey);
    if (at <= 0 || !signedOrder.endsWith(tail))
        return std::nullopt;
    const qsizetype from = at + signKey.size();
    // For a=1&sign="QUI%3D"&sign_type="RSA" the size is 33, `at` 3 and `from` 10, so the length is
    // 33 - 17 - 10 = 6. If one quote serves as both the end of the mark and the start of the tail,
    // the length is -1.
    const qsizetype length = signedOrder.size() - tail.size() - from;
    if (length <= 0)
        return std::nullopt;
    const QString encoded = signedOrder.mid(from, length);
    // Base64 uses +, / and =, which the signed order carries percent-encoded: "%3D" becomes "="
    // again before verify() decodes it.
    return std::pair(signedOrder.left(at), QUrl::fromPercentEncoding(encoded.toLatin1()));
}

Answer DemoMerchant::signAnswer(const RecordedRequest& request) const
{
    const QString content = request.field(QStringLiteral("content"));
    if (content.isEmpty())
        return refused(400, QStringLiteral("缺少订单内容"));
    const std::optional<QString> signature = sign(content);
    if (!signature)
        return refused(500, QStringLiteral("签名失败"));
    return ok(QJsonObject { { QStringLiteral("sign"), *signature } });
}

Answer DemoMerchant::payAnswer(const RecordedRequest& request) const
{
    namespace d = demo_merchant_detail;
    const QString order = request.field(QStringLiteral("order"));
    const auto parts = splitSignedOrder(order);
    // A bad signature is reported inside the payment result, as status 4000 with a memo, not
    // through refused() as in signAnswer.
    if (!parts || !verify(parts->first, parts->second))
        return Answer::json(d::payResult(kRefused, QStringLiteral("订单签名无效"), QString()));
    return Answer::json(d::payResult(kPaid, QString(), order + QStringLiteral("&success=\"true\"")));
}

void DemoMerchant::install(StandInServer& server) const
{
    // The handlers keep a bare pointer to this object, so it must outlive their use by the server.
    server.on(QString::fromLatin1(kSignPath), [this](const RecordedRequest& r) { return signAnswer(r); });
    server.on(QString::fromLatin1(kPayPath), [this](const RecordedRequest& r) { return payAnswer(r); });
}

} // namespace standin
