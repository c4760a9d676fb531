#pragma once

#include <string>

namespace elvane::tools {

// The seal of an update archive as the registry announces it: its SHA-256 digest in hexadecimal
// and, in base64, an Ed25519 signature over the statement that binds the archive to its app and
// build (updateStatement; docs/updates.md).
struct ArchiveSeal {
    std::string sha256Hex;
    std::string signatureBase64;
};

// The local family server's signing key is a TEST KEY: its private half is written in this
// repository for the local server and the tests, so no build that users get may trust it.
// Its public half, 32 raw bytes, is what tests hand the app to check archives with.
std::string testUpdatePublicKey();

// The five lines the family signs: "nimb-update v1", "app=" the app id, "build=", "size=" in
// decimal and "sha256=" the lowercase hexadecimal digest, each ended by a line feed.
std::string updateStatement(
    const std::string& appId, long long build, size_t size, const std::string& sha256Hex);

// The seal of `archive` as build `build` of app `appId`, signed with the test key, or with the
// key of another 32-byte seed.
ArchiveSeal sealArchive(const std::string& archive, const std::string& appId, long long build);
ArchiveSeal sealArchiveWithSeed(
    const std::string& archive, const std::string& appId, long long build, const std::string& seed);
// The public key (32 raw bytes) of a 32-byte seed.
std::string publicKeyOfSeed(const std::string& seed);

} // namespace elvane::tools
