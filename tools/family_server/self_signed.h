#pragma once

#include <memory>
#include <optional>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace elvane::tools {

// A throw-away server identity for 127.0.0.1 and localhost, made in memory: the private key
// never touches the disk, and the certificate is handed to clients to trust.
struct ServerIdentity {
    std::unique_ptr<X509, void (*)(X509*)> certificate;
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key;
    std::string certificatePem;
};

std::optional<ServerIdentity> makeSelfSignedIdentity();

} // namespace elvane::tools
