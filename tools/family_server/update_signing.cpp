/*
 * Seals an archive by hashing it with SHA-256, writing digest, size, app and build into a text
 * statement, and signing that text with Ed25519 through OpenSSL. The seed decides the key: the
 * test functions decode the constant below and pass it to the ones that take any seed, so the
 * signature and the public key belong together. A key or signature that cannot be made throws
 * `std::runtime_error`.
 */
#include "update_signing.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace elvane::tools {

namespace {

// TEST KEY ONLY: the private seed of the local family server's update signatures.
const char kTestOnlySigningSeedHex[] = "255b2ca8afc5719e059d02fcd24e7b434b896ead461ed149ab671143bd718a57";

std::string fromHex(const std::string& hex)
{
    // Two digits make one byte, `0a` giving 10; an odd digit at the end is dropped.
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string toHex(const unsigned char* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    return hex;
}

std::string toBase64(const unsigned char* data, size_t size)
{
    // Every 3 bytes begun take 4 characters, and `EVP_EncodeBlock` adds a zero byte: a 64-byte
    // signature needs 88 + 1. The returned length leaves the zero out, so the resize cuts it off.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size));
    out.resize(size_t(written));
    return out;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::unique_ptr<EVP_PKEY, KeyFree> privateKey(const std::string& seed)
{
    // A seed that is not 32 bytes long gives a null key.
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed.data()), seed.size()));
    if (!key)
        throw std::runtime_error("not an Ed25519 seed");
    return key;
}

} // namespace

std::string publicKeyOfSeed(const std::string& seed)
{
    const auto key = privateKey(seed);
    std::string raw(32, '\0');
    size_t size = raw.size();
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
    return raw;
}

std::string testUpdatePublicKey()
{
    return publicKeyOfSeed(fromHex(kTestOnlySigningSeedHex));
}

std::string updateStatement(
    const std::string& appId, long long build, size_t size, const std::string& sha256Hex)
{
    // A signature holds for these exact bytes, so a change of wording, order or line ends makes
    // existing signatures fail against the new text.
    return "nimb-update v1\napp=" + appId + "\nbuild=" + std::to_string(build)
        + "\nsize=" + std::to_string(size) + "\nsha256=" + sha256Hex + "\n";
}

ArchiveSeal sealArchiveWithSeed(
    const std::string& archive, const std::string& appId, long long build, const std::string& seed)
{
    const auto* data = reinterpret_cast<const unsigned char*>(archive.data());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    EVP_Digest(data, archive.size(), digest, &digestSize, EVP_sha256(), nullptr);

    const std::string sha256Hex = toHex(digest, digestSize);
    const std::string statement = updateStatement(appId, build, archive.size(), sha256Hex);

    const auto key = privateKey(seed);
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    unsigned char signature[64];
    size_t signatureSize = sizeof signature;
    // The digest arguments are null because Ed25519 does its own hashing and takes the whole
    // message in one call. The archive is bound through its size and digest in the statement.
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), signature, &signatureSize,
               reinterpret_cast<const unsigned char*>(statement.data()), statement.size())
            != 1)
        throw std::runtime_error("cannot sign");
    return { sha256Hex, toBase64(signature, signatureSize) };
}

ArchiveSeal sealArchive(const std::string& archive, const std::string& appId, long long build)
{
    return sealArchiveWithSeed(archive, appId, build, fromHex(kTestOnlySigningSeedHex));
}

} // namespace elvane::tools
