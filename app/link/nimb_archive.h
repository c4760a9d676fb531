#pragma once

#include "utils/json_text.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace elvane {

// What the registry announces about an update archive, so that a download can be proven to be
// the family's own: its length, its SHA-256 digest and the family's Ed25519 signature over it.
struct NimbArchiveSeal {
    qint64 size = 0; // 0 when none was announced
    QByteArray sha256; // 32 bytes; empty when the registry gave none or a garbled one
    QByteArray signature; // 64 bytes; empty likewise

    // From the registry's texts: "sha256" in hexadecimal, "sig" in base64. A text that does not
    // decode to the right length gives an empty value, which no archive matches.
    static QByteArray sha256FromHex(const QString& hex);
    static QByteArray signatureFromBase64(const QString& base64);
    QString sha256Hex() const { return QString::fromLatin1(sha256.toHex()); }
    QString signatureBase64() const { return QString::fromLatin1(signature.toBase64()); }
};

// A downloaded update archive and what it must be. Kept between runs as the ready record:
// {"build", "path", "size", "sha256", "sig"}, in this order.
struct NimbArchive {
    QString path;
    qint64 build = 0;
    NimbArchiveSeal seal;

    Json toRecord() const;
    // The record's archive; nothing when it is no object or a member has the wrong type. A
    // missing "build" counts as 0, a missing "path" as "", a missing seal member as none.
    static std::optional<NimbArchive> fromRecord(const Json& record);
};

// How a download ended: the archive, or why there is none.
struct NimbDownloadResult {
    std::optional<NimbArchive> archive;
    QString error;
};

// The family's Ed25519 public key (32 bytes) compiled into this build; empty when the build was
// made without one, and then no archive is ever taken for genuine.
QByteArray nimbBuildUpdateKey();

// What the family signs for an update archive, so that an archive is bound to its app and build
// and not only to its bytes (docs/updates.md): five lines, each ended by one line feed,
// "nimb-update v1", "app=" the app id, "build=" and "size=" in decimal, "sha256=" 64 lowercase
// hexadecimal digits.
QByteArray nimbUpdateStatement(const QString& appId, qint64 build, qint64 size, const QByteArray& sha256);

// True only when the file is not empty, has the announced length (when one was announced), the
// announced digest, and a valid signature by `publicKey` over the statement of `appId`, `build`,
// its length and that digest.
bool nimbArchiveIsGenuine(const QString& path, const QString& appId, qint64 build,
    const NimbArchiveSeal& seal, const QByteArray& publicKey);

} // namespace elvane
