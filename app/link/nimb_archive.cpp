/*
 * Converts an update archive's description between saved records, registry texts and memory, and
 * checks a file on disk against it. The text decoders answer malformed input with an empty value
 * instead of an error; the final check then refuses the archive because the size is wrong. The
 * signed statement is rebuilt from the caller's app id and build and the file's real length, so
 * its text must match the signer's byte for byte.
 */
#include "nimb_archive.h"

#include <QFile>
#include <cmath>
#include <limits>
#include <memory>
#include <openssl/evp.h>

namespace elvane {

namespace {

constexpr qsizetype kDigestSize = 32;
constexpr qsizetype kSignatureSize = 64;
constexpr qsizetype kKeySize = 32;

// Lets unique_ptr release the OpenSSL handles, so each early return in hasSignature frees whatever
// was created.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool hasDigest(const uchar* data, qint64 size, const QByteArray& expected)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size_t(size), digest, &length, EVP_sha256(), nullptr) != 1)
        return false;
    return qsizetype(length) == kDigestSize
        && QByteArrayView(reinterpret_cast<const char*>(digest), length) == expected;
}

bool hasSignature(const QByteArray& statement, const QByteArray& signature, const QByteArray& publicKey)
{
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
        reinterpret_cast<const unsigned char*>(publicKey.constData()), size_t(publicKey.size())));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so the digest type stays null and the statement goes whole to
    // the one-shot EVP_DigestVerify below.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match: a mismatch gives 0 and other failures may give a negative number,
    // which would count as true if tested as a boolean.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(statement.constData()),
               size_t(statement.size()))
        == 1;
}

} // namespace

QByteArray NimbArchiveSeal::sha256FromHex(const QString& hex)
{
    static const QString digits = QStringLiteral("0123456789abcdefABCDEF");
    if (hex.size() != 2 * kDigestSize)
        return {};
    // fromHex skips characters that are not hex digits, so without this loop 64 characters with
    // one stray would decode to a shorter value instead of being refused.
    for (const QChar c : hex) {
        if (!digits.contains(c))
            return {};
    }
    return QByteArray::fromHex(hex.toLatin1());
}

QByteArray NimbArchiveSeal::signatureFromBase64(const QString& base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        base64.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // 64 bytes encode to 88 characters: 63 bytes give 84, the last byte gives two more and "==".
    // Testing the text length as well refuses the 86-character form without padding.
    if (!decoded || decoded.decoded.size() != kSignatureSize || base64.size() != 88)
        return {};
    return decoded.decoded;
}

Json NimbArchive::toRecord() const
{
    Json record = Json::object();
    record["build"] = build;
    record["path"] = utf8(path);
    record["size"] = seal.size;
    record["sha256"] = utf8(seal.sha256Hex());
    record["sig"] = utf8(seal.signatureBase64());
    return record;
}

std::optional<NimbArchive> NimbArchive::fromRecord(const Json& record)
{
    if (!record.is_object())
        return std::nullopt;
    const auto number = [&](std::string_view key) -> std::optional<qint64> {
        const Json& value = member(record, key);
        if (value.is_null())
            return 0;
        if (!value.is_number())
            return std::nullopt;
        const double n = std::trunc(value.get<double>());
        // 9.0e15 lies just below 2^53 (about 9.007e15), so accepted whole numbers are exact as
        // doubles and the cast cannot overflow. Truncation comes first: 1.9 gives 1 and -1.9 gives
        // -1.
        if (!std::isfinite(n) || std::abs(n) > 9.0e15)
            return std::nullopt;
        return qint64(n);
    };
    const auto text = [&](std::string_view key) {
        const Json& value = member(record, key);
        return value.is_null() ? QString() : textOf(value);
    };
    const auto build = number("build");
    const auto size = number("size");
    if (!build || !size)
        return std::nullopt;
    NimbArchive archive;
    archive.path = text("path");
    archive.build = *build;
    // A negative size becomes 0, which means that no length was announced.
    archive.seal.size = std::max<qint64>(*size, 0);
    // A garbled digest or signature does not reject the record; the field stays empty and
    // nimbArchiveIsGenuine refuses the archive later.
    archive.seal.sha256 = NimbArchiveSeal::sha256FromHex(text("sha256"));
    archive.seal.signature = NimbArchiveSeal::signatureFromBase64(text("sig"));
    return archive;
}

QByteArray nimbBuildUpdateKey()
{
    const QByteArray key = QByteArray::fromHex(ELVANE_UPDATE_KEY_HEX);
    return key.size() == kKeySize ? key : QByteArray();
}

QByteArray nimbUpdateStatement(const QString& appId, qint64 build, qint64 size, const QByteArray& sha256)
{
    // The bytes here are the signed format: changing a separator, the order or the letter case
    // invalidates existing signatures. Each literal starts with the line feed that ends the line
    // before it, and the last one is added at the end.
    return QByteArrayLiteral("nimb-update v1\napp=") + appId.toUtf8() + QByteArrayLiteral("\nbuild=")
        + QByteArray::number(build) + QByteArrayLiteral("\nsize=") + QByteArray::number(size)
        + QByteArrayLiteral("\nsha256=") + sha256.toHex() + '\n';
}

bool nimbArchiveIsGenuine(const QString& path, const QString& appId, qint64 build,
    const NimbArchiveSeal& seal, const QByteArray& publicKey)
{
    if (publicKey.size() != kKeySize || seal.sha256.size() != kDigestSize
        || seal.signature.size() != kSignatureSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // With no announced size the comparison is skipped, but the statement still carries the file's
    // real length, so the signature covers it.
    if (size <= 0 || (seal.size > 0 && size != seal.size))
        return false;
    // Mapped rather than read: an archive of any size is checked without a copy in memory.
    const uchar* data = file.map(0, size);
    if (!data)
        return false;
    // The digest proves the bytes; the signature over the statement proves they are this app's
    // build of that number, so an older or another app's archive cannot be passed off as it.
    const bool genuine = hasDigest(data, size, seal.sha256)
        && hasSignature(nimbUpdateStatement(appId, build, size, seal.sha256), seal.signature, publicKey);
    file.unmap(const_cast<uchar*>(data));
    return genuine;
}

} // namespace elvane
