#pragma once

#include "link/nimb_shared_task.h"
#include "utils/json_text.h"
#include "utils/observable.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace elvane {

class NimbApi;
class PreferencesStore;

// The saved version of every content file, as a JSON object of numbers.
inline const QString kNimbContentVersionsKey = QStringLiteral("nimb.content.versions");

using NimbContentVersions = QMap<QString, qint64>;

// Raised by one after each refresh that stored at least one file.
ObservableValue& nimbContentVersion();

// The saved versions of a "nimb.content.versions" text: its members whose value is a number,
// truncated; nothing of a text that is no JSON object.
NimbContentVersions readNimbContentVersions(const QString& text);

// A manifest's number truncated toward zero and held inside the 64-bit range.
qint64 nimbTruncated(double value);
// The member `key` of a manifest entry, which must be a number when it is there; missing counts
// as 0. Throws std::invalid_argument for one that is there but is no number.
double nimbNumberOr0(const Json& entry, std::string_view key);

// The keys of the manifest's files that are newer than this build and than the saved copy and
// that this build may use, in manifest order. Throws std::invalid_argument when a "v" or
// "min_build" is there but is no number.
QStringList nimbContentToFetch(const Json& manifest, const NimbContentVersions& saved);

// A file or folder name that means the same file on every system: no control character (a NUL
// would cut the name short), none of the characters Windows refuses (":" opens an alternate data
// stream), no device name (CON, NUL, COM1…, with any extension) and no trailing dot or blank
// (Windows drops them, so two names would be one file). "" and "." pass: cleaning removes them.
bool nimbIsPortableName(const QString& name);

// Where a file key is stored inside `folder`, or nothing for a key that would lead outside it
// (absolute, with a drive letter, with a ".." step, or empty) or whose every step is not a
// portable name.
std::optional<QString> nimbContentPath(const QString& folder, const QString& key);

// A manifest entry's "path" as it is asked for below the content address, or nothing for one
// that could leave it: empty, with an empty, "." or ".." step (also percent-encoded, however
// often), a backslash or a control character.
std::optional<QString> nimbContentRequestPath(const QString& path);

// This app's content folder: "nimb_content" in its application-support folder.
QString nimbContentFolder();

// How much one refresh may bring, whatever the manifest lists. Real content is a handful of
// files of a few KiB each (docs/content.md); these leave a margin of a thousand times.
struct NimbContentLimits {
    int files = 64; // files fetched by one refresh, in manifest order; the rest wait
    qint64 refreshBytes = 32 * 1024 * 1024; // announced bytes fetched by one refresh
    qint64 folderBytes = 64 * 1024 * 1024; // all files in the content folder together
};

// The once-per-process content refresh: downloads what the manifest offers, checks it and
// stores it in the content folder.
class NimbContent {
public:
    using StoreSource = std::function<PreferencesStore*()>;

    NimbContent(NimbApi& api, StoreSource store, QString folder, NimbContentLimits limits = {});

    // The number of files this refresh stored; every call after the first joins the first.
    QCoro::Task<int> refresh();

private:
    QCoro::Task<int> _run();

    NimbApi& _api;
    StoreSource _store;
    QString _folder;
    NimbContentLimits _limits;
    SharedTask<int> _task;
};

QCoro::Task<int> refreshNimbContent();

} // namespace elvane
