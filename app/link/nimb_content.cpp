#include "nimb_content.h"

#include "link/nimb_api.h"
#include "link/nimb_family.h"
#include "utils/preferences.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPromise>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <exception>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace elvane {

using namespace std::chrono_literals;

namespace {

// Holds no trailing slash; the manifest and file requests add their own.
const QString kContentPath = QStringLiteral("/static/app-content/") + kNimbAppId;

// Without a store or a saved text the map is empty. Each file then counts as version 0 and is
// fetched if it is newer than the build.
NimbContentVersions savedVersions(const PreferencesStore* store)
{
    const auto text = store ? store->text(kNimbContentVersionsKey) : std::nullopt;
    return text ? readNimbContentVersions(*text) : NimbContentVersions();
}

// Rewrites the whole map as one JSON object. A missing store is a failure, so _run then counts no
// file as stored.
bool storeVersions(PreferencesStore* store, const NimbContentVersions& saved)
{
    if (!store)
        return false;
    Json object = Json::object();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        object[it.key().toStdString()] = it.value();
    return store->setText(kNimbContentVersionsKey, QString::fromStdString(object.dump()));
}

// The flush must come first: it hands Qt's buffer to the system, and only what the system holds
// can be forced to disk by the call after it.
bool syncToDisk(QFile& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Writes beside the target and renames, so the target is only ever a complete file.
bool replaceFile(const QString& target, const QByteArray& bytes)
{
    // A key may contain subfolders, such as "en/cards.json", that do not exist yet.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    const QString part = target + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, and the bytes reach the disk before the rename gives them
    // the target's name.
    const bool written = file.write(bytes) == bytes.size() && syncToDisk(file);
    file.close();
    // QFile::rename refuses to replace an existing file, so the old target has to be removed
    // first.
    if (!written || (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(part, target)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// A thread that is waited for before it goes, so that an app closing mid-refresh never
// destroys one that still runs.
struct JoinedThread {
    void operator()(QThread* thread) const
    {
        thread->wait();
        delete thread;
    }
};

// Decoding, parsing and flushing a file of up to 16 MiB to the disk take up to a second each:
// done on a thread of their own, so that no content answer stalls the window.
QCoro::Task<bool> checkAndStoreAside(QByteArray body, QString target)
{
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> done = promise->future();
    std::unique_ptr<QThread, JoinedThread> thread(QThread::create([promise, body, target] {
        promise->start();
        const auto text = decodeUtf8Strict(body);
        const bool valid = text && parseJson(body, jsonLimits::contentFile);
        promise->addResult(valid && replaceFile(target, text->toUtf8()));
        promise->finish();
    }));
    thread->start();
    co_return co_await done; // a future that finished before this is awaited answers at once
}

// The bytes of every file below the content folder.
qint64 folderBytes(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

ObservableValue& nimbContentVersion()
{
    return nimbFamily().contentVersion();
}

std::optional<QString> nimbContentRequestPath(const QString& path)
{
    // Servers and proxies decode again what they forward: "%252E%252E" is ".." two hops on.
    QString decoded = path;
    for (int round = 0; round < 8; ++round) {
        const QString next = QUrl::fromPercentEncoding(decoded.toUtf8());
        if (next == decoded)
            break;
        decoded = next;
    }
    if (decoded.isEmpty() || decoded.contains(QLatin1Char('%')))
        return std::nullopt; // still encoded after every round, or a lone "%": no plain path
    for (const QChar c : decoded) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('\\'))
            return std::nullopt;
    }
    const QStringList steps = decoded.split(QLatin1Char('/'));
    for (const QString& step : steps) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return std::nullopt;
    }
    return path;
}

// A non-empty ELVANE_CONTENT_DIR wins. The result is empty when the system names no data folder,
// and _run then stores nothing.
QString nimbContentFolder()
{
    const QString overridden = qEnvironmentVariable("ELVANE_CONTENT_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return support.isEmpty() ? QString() : support + QStringLiteral("/nimb_content");
}

NimbContent::NimbContent(NimbApi& api, StoreSource store, QString folder, NimbContentLimits limits)
    : _api(api)
    , _store(std::move(store))
    , _folder(std::move(folder))
    , _limits(limits)
{
}

QCoro::Task<int> NimbContent::refresh()
{
    if (!_task.isStarted())
        _task = SharedTask<int>::start(_run());
    return _task.join();
}

QCoro::Task<int> NimbContent::_run()
{
    const auto client = _api.newClient(); // one client for the manifest and all its files
    const auto manifest
        = co_await _api.fetchJson(*client, _api.stampedUrl(kContentPath + QStringLiteral("/manifest.json")),
            20s, nimbIsObject, jsonLimits::manifest);
    if (!manifest || _folder.isEmpty())
        co_return 0;
    PreferencesStore* store = _store();
    NimbContentVersions saved = savedVersions(store);
    QStringList keys;
    try {
        keys = nimbContentToFetch(manifest->value, saved);
    } catch (const std::exception&) {
        co_return 0;
    }

    const Json& files = member(manifest->value, "files");
    int stored = 0;
    int asked = 0;
    qint64 fetched = 0; // announced bytes asked for by this refresh
    qint64 inFolder = folderBytes(_folder);
    for (const QString& key : keys) {
        if (asked >= _limits.files)
            break; // a manifest may list thousands: the rest wait for a later refresh
        const Json& entry = member(files, key.toStdString());
        const auto target = nimbContentPath(_folder, key);
        if (!target)
            continue; // a key that leads outside the content folder is never fetched
        const Json& bytes = member(entry, "bytes");
        const qint64 announced = bytes.is_number() ? nimbTruncated(bytes.get<double>()) : -1;
        if (announced < 0 || announced > jsonLimits::contentFile.bytes)
            continue;
        // Checked before asking: neither one refresh nor the folder grows past its bound,
        // whatever the manifest announces.
        const qint64 replaced = QFileInfo(*target).isFile() ? QFileInfo(*target).size() : 0;
        if (fetched + announced > _limits.refreshBytes
            || inFolder - replaced + announced > _limits.folderBytes)
            continue;
        const auto path = nimbContentRequestPath(textOf(member(entry, "path")));
        if (!path)
            continue; // asked for nowhere: a dot step would reach other endpoints of the server
        const QUrl url = _api.url(kContentPath + QLatin1Char('/') + *path);
        ++asked;
        fetched += announced;
        // Reading stops as soon as the body passes its announced length.
        const auto body = co_await _api.fetch(*client, url, 90s, announced);
        if (!body || body->size() != announced)
            continue;
        if (!co_await checkAndStoreAside(*body, *target))
            continue;
        inFolder += announced - replaced;
        const NimbContentVersions before = saved;
        saved.insert(key, nimbTruncated(nimbNumberOr0(entry, "v")));
        if (!storeVersions(store, saved)) {
            saved = before; // the file is there, but without its version the next run fetches it again
            continue;
        }
        ++stored;
    }
    if (stored > 0)
        nimbContentVersion().setValue(nimbContentVersion().toInt() + 1);
    co_return stored;
}

QCoro::Task<int> refreshNimbContent()
{
    return nimbFamily().content().refresh();
}

} // namespace elvane
