#pragma once

// A newer build of this app on a local family server: its archive, signed with the test key, and
// the registry that offers it.

#include "link/nimb_api.h"
#include "nimb_test_support.h"
#include "update_signing.h"

#include <string>

namespace elvane::testing {

struct OfferedBuild {
    qint64 build = kElvaneBuild + 1;
    std::string path = "/static/updates/elvane-" + std::to_string(kElvaneBuild + 1) + ".zip";
    std::string archive;
    tools::ArchiveSeal seal;

    // An archive of `size` bytes that differ from one build to another.
    explicit OfferedBuild(size_t size = 200 * 1024)
    {
        archive.reserve(size);
        uint32_t x = 2463534242u;
        for (size_t i = 0; i < size; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            archive += char(x & 0xFF);
        }
        seal = tools::sealArchive(archive, "elvane", build);
    }

    QString url(const LocalFamily& family) const { return family.base() + QString::fromStdString(path); }
    QString fileName() const { return QString::fromStdString(path.substr(path.rfind('/') + 1)); }

    // The registry's Windows map for this build, every member announced.
    Json windows(const LocalFamily& family) const
    {
        return { { "build", build }, { "zip", url(family).toStdString() }, { "size", archive.size() },
            { "sha256", seal.sha256Hex }, { "sig", seal.signatureBase64 } };
    }

    // A registry of this app with `windows` and one other app.
    static std::string registry(const Json& windows)
    {
        Json self = { { "id", "elvane" }, { "name", "Elvane" }, { "emoji", "🔮" }, { "section", "occult" } };
        if (!windows.is_null())
            self["windows"] = windows;
        const Json other
            = { { "id", "kalendo" }, { "name", "Kalendo" }, { "emoji", "📅" }, { "section", "general" },
                  { "about", "Indian calendar with festivals, tithis and reminders in your language." } };
        return Json { { "apps", { self, other } } }.dump();
    }

    // Serves the archive and a registry that offers it.
    void serve(LocalFamily& family, tools::Answer archiveAnswer = {}) const
    {
        if (!archiveAnswer.body)
            archiveAnswer.body = archive;
        archiveAnswer.contentType = "application/zip";
        family.server->setAnswer(path, archiveAnswer);
        family.server->setAnswer("/static/nimb-apps.json", answerWith(registry(windows(family))));
    }
};

} // namespace elvane::testing
