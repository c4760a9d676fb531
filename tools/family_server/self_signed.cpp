/*
 * Builds a P-256 key and a certificate signed with that same key, and returns both together with
 * the certificate's PEM text. A failed step ends in nullopt, so a caller gets a complete identity
 * or none. Signing follows the fields and extensions because the signature covers them.
 */
#include "self_signed.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace elvane::tools {

namespace {

bool addExtension(X509* certificate, int nid, const char* value)
{
    // Subject and issuer are the same certificate, as it signs itself. Without a configuration
    // database, `value` cannot refer to named sections.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding worked.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

std::string pemOf(X509* certificate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1)
        return {};
    char* data = nullptr;
    // `data` points into the BIO's own buffer, so the string must copy it before the BIO is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, size_t(size));
}

} // namespace

std::optional<ServerIdentity> makeSelfSignedIdentity()
{
    ServerIdentity identity { { X509_new(), X509_free }, { EVP_EC_gen("P-256"), EVP_PKEY_free }, {} };
    X509* certificate = identity.certificate.get();
    if (!certificate || !identity.key)
        return std::nullopt;

    unsigned char serial[8];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return std::nullopt;
    // The bytes are read big-endian, so this clears the number's highest bit: 0xff becomes 0x7f.
    serial[0] &= 0x7f; // a positive serial number
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);

    X509_NAME* name = X509_get_subject_name(certificate);
    // Version value 2 means X.509 v3, which extensions require. Validity starts an hour ago,
    // tolerating a client clock that runs slightly behind.
    const bool ok = serialSet && X509_set_version(certificate, 2) == 1
        && X509_gmtime_adj(X509_getm_notBefore(certificate), -3600)
        && X509_gmtime_adj(X509_getm_notAfter(certificate), 2 * 24 * 3600)
        && X509_set_pubkey(certificate, identity.key.get()) == 1
        && X509_NAME_add_entry_by_txt(
               name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0)
            == 1
        && X509_set_issuer_name(certificate, name) == 1
        && addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE")
        && addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")
        && X509_sign(certificate, identity.key.get(), EVP_sha256()) > 0;
    if (!ok)
        return std::nullopt;
    identity.certificatePem = pemOf(certificate);
    if (identity.certificatePem.empty())
        return std::nullopt;
    return identity;
}

} // namespace elvane::tools
