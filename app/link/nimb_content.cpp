#include "nimb_content.h"

#include "link/nimb_api.h"
#include "link/nimb_family.h"
#include "utils/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace elvane {

using namespace std::chrono_literals;

namespace {

const QString kContentPath = QStringLiteral("/static/app-content/") + kNimbAppId;

// A number truncated toward zero and held inside the 64-bit range.
qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18;
    return qint64(std::clamp(std::trunc(value), -limit, limit));
}

// A member that must be a number when it is there; missing counts as 0.
double numberOr0(const Json& entry, std::string_view key)
{
    auto it = entry.find(std::string(key));
    if (it == entry.end())
        return 0;
    if (!it->is_number())
        throw std::invalid_argument(std::string(key) + " is no number");
    return it->get<double>();
}

NimbContentVersions savedVersions(const PreferencesStore* store)
{
    NimbContentVersions saved;
    const auto text = store ? store->text(kNimbContentVersionsKey) : std::nullopt;
    if (!text)
        return saved;
    const auto parsed = parseJson(text->toUtf8(), jsonLimits::contentVersions);
    if (!parsed || !parsed->is_object())
        return saved;
    for (const auto& [key, version] : parsed->items()) {
        if (version.is_number())
            saved.insert(QString::fromStdString(key), truncated(version.get<double>()));
    }
    return saved;
}

bool storeVersions(PreferencesStore* store, const NimbContentVersions& saved)
{
    if (!store)
        return false;
    Json object = Json::object();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        object[it.key().toStdString()] = it.value();
    return store->setText(kNimbContentVersionsKey, QString::fromStdString(object.dump()));
}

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
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    const QString part = target + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size() && syncToDisk(file);
    file.close();
    if (!written || (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(part, target)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Windows gives these names to devices, in every folder and with any extension.
bool isReservedDeviceName(const QString& step)
{
    static const QRegularExpression device(
        QStringLiteral(
            "^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9\u00B9\u00B2\u00B3]|LPT[0-9\u00B9\u00B2\u00B3])$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString stem = step.section(QLatin1Char('.'), 0, 0).trimmed();
    return device.match(stem).hasMatch();
}

} // namespace

ObservableValue& nimbContentVersion()
{
    return nimbFamily().contentVersion();
}

QStringList nimbContentToFetch(const Json& manifest, const NimbContentVersions& saved)
{
    const Json& files = member(manifest, "files");
    if (!files.is_object())
        return {};
    QStringList keys;
    for (const auto& [key, entry] : files.items()) {
        if (!entry.is_object())
            continue;
        const double version = numberOr0(entry, "v");
        const double minBuild = numberOr0(entry, "min_build");
        const QString name = QString::fromStdString(key);
        if (version > double(kElvaneBuild) && version > double(saved.value(name, 0))
            && double(kElvaneBuild) >= minBuild)
            keys << name;
    }
    return keys;
}

std::optional<QString> nimbContentPath(const QString& folder, const QString& key)
{
    if (folder.isEmpty() || key.isEmpty())
        return std::nullopt;
    QString relative = key;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/')); // a Windows separator is one everywhere
    const bool driveLetter
        = relative.size() >= 2 && relative[1] == QLatin1Char(':') && relative[0].isLetter();
    if (relative.startsWith(QLatin1Char('/')) || driveLetter)
        return std::nullopt;
    for (const QString& step : relative.split(QLatin1Char('/'))) {
        if (step == QLatin1String("..") || !nimbIsPortableName(step))
            return std::nullopt;
    }
    const QString root = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
    if (!path.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

bool nimbIsPortableName(const QString& step)
{
    if (step.isEmpty() || step == QLatin1String("."))
        return true;
    for (const QChar c : step) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"<>:\"|?*").contains(c))
            return false;
    }
    if (step.endsWith(QLatin1Char('.')) || step.endsWith(QLatin1Char(' ')))
        return false;
    return !isReservedDeviceName(step);
}

QString nimbContentFolder()
{
    const QString overridden = qEnvironmentVariable("ELVANE_CONTENT_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QString support = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return support.isEmpty() ? QString() : support + QStringLiteral("/nimb_content");
}

NimbContent::NimbContent(NimbApi& api, StoreSource store, QString folder)
    : _api(api)
    , _store(std::move(store))
    , _folder(std::move(folder))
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
    for (const QString& key : keys) {
        const Json& entry = member(files, key.toStdString());
        const auto target = nimbContentPath(_folder, key);
        if (!target)
            continue; // a key that leads outside the content folder is never fetched
        const Json& bytes = member(entry, "bytes");
        const qint64 announced = bytes.is_number() ? truncated(bytes.get<double>()) : -1;
        if (announced < 0 || announced > jsonLimits::contentFile.bytes)
            continue;
        const QUrl url = _api.url(kContentPath + QLatin1Char('/') + textOf(member(entry, "path")));
        // Reading stops as soon as the body passes its announced length.
        const auto body = co_await _api.fetch(*client, url, 90s, announced);
        if (!body || body->size() != announced)
            continue;
        const auto text = decodeUtf8Strict(*body);
        if (!text || !parseJson(*body, jsonLimits::contentFile))
            continue;
        if (!replaceFile(*target, text->toUtf8()))
            continue;
        const NimbContentVersions before = saved;
        saved.insert(key, truncated(numberOr0(entry, "v")));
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
