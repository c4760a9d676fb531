#include "preferences.h"

#include "utils/save_worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif
#include <array>
#include <cstring>
#include <limits>

namespace elvane {

namespace {

std::optional<QString> textIn(const Json& values, const QString& key)
{
    auto it = values.find(key.toStdString());
    if (it == values.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string&>());
}

std::optional<qint64> integerIn(const Json& values, const QString& key)
{
    auto it = values.find(key.toStdString());
    if (it == values.end() || !it->is_number_integer())
        return std::nullopt;
    if (it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return it->get<qint64>();
}

std::optional<std::string> jsonIn(const Json& values, const QString& key)
{
    auto it = values.find(key.toStdString());
    if (it == values.end())
        return std::nullopt;
    return it->dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Copies into the text already held, so a long text saved again and again reuses its memory.
void storeText(Json& slot, std::string_view value)
{
    if (slot.is_string())
        slot.get_ref<std::string&>().assign(value);
    else
        slot = std::string(value);
}

// How many bytes each byte takes inside a JSON string: 1, 2 for \" \\ \n \r \t, 6 for \u00XX.
constexpr std::array<unsigned char, 256> kEscapedSize = [] {
    std::array<unsigned char, 256> sizes {};
    for (int c = 0; c < 256; ++c)
        sizes[size_t(c)] = c < 0x20 ? 6 : 1;
    for (int c : { '"', '\\', '\n', '\r', '\t' })
        sizes[size_t(c)] = 2;
    return sizes;
}();

// Appends `text` as a JSON string, sized once up front, so a long stored history is
// escaped in one pass without regrowing. The texts come from QString: valid UTF-8.
void appendJsonString(std::string& out, std::string_view text)
{
    static const char* const hex = "0123456789abcdef";
    size_t size = 2;
    for (char c : text)
        size += kEscapedSize[static_cast<unsigned char>(c)];
    const size_t start = out.size();
    out.resize(start + size);
    char* to = out.data() + start;
    *to++ = '"';
    if (size == text.size() + 2) {
        std::memcpy(to, text.data(), text.size());
        to += text.size();
    } else {
        for (char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (kEscapedSize[c] == 1) {
                *to++ = ch;
                continue;
            }
            *to++ = '\\';
            switch (c) {
            case '"':
                *to++ = '"';
                break;
            case '\\':
                *to++ = '\\';
                break;
            case '\n':
                *to++ = 'n';
                break;
            case '\r':
                *to++ = 'r';
                break;
            case '\t':
                *to++ = 't';
                break;
            default:
                *to++ = 'u';
                *to++ = '0';
                *to++ = '0';
                *to++ = hex[c >> 4];
                *to++ = hex[c & 0xF];
            }
        }
    }
    *to = '"';
}

} // namespace

std::optional<Json> readPreferences(std::string_view content)
{
    auto values = parseJson(content, jsonLimits::preferences);
    if (!values || !values->is_object())
        return std::nullopt;
    return values;
}

void writePreferences(const Json& values, std::string& out)
{
    size_t size = 2;
    for (const auto& [key, value] : values.items())
        size += key.size() + (value.is_string() ? value.get_ref<const std::string&>().size() : 24) + 4;
    out.clear();
    out.reserve(size + size / 8); // room for a usual share of escapes
    out += '{';
    for (const auto& [key, value] : values.items()) {
        if (out.size() > 1)
            out += ',';
        appendJsonString(out, key);
        out += ':';
        if (value.is_string())
            appendJsonString(out, value.get_ref<const std::string&>());
        else
            out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    out += '}';
}

namespace {

// A link is written through: the saves go beside the file it names, and the link stays.
QString writtenThrough(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isSymLink())
        return path;
    const QString target = file.canonicalFilePath();
    return target.isEmpty() ? file.symLinkTarget() : target; // a dangling link: the file it will name
}

// A file its user made read-only is theirs to unlock: a save renaming a new file over it would
// undo that behind their back. Root may write anything, so the owner's bit is asked too.
bool isReadOnlyFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    if (!file.isWritable())
        return true;
#ifndef Q_OS_WIN
    return file.ownerId() == uint(::geteuid()) && !(file.permissions() & QFileDevice::WriteOwner);
#else
    return false;
#endif
}

} // namespace

JsonFilePreferences::JsonFilePreferences(QString path, Access access)
    : _path(writtenThrough(path))
{
    _start.path = path;
    read(access);
    if (_start.kind == PreferencesStart::Unreadable)
        return;
    if (access == ReadOnly) {
        _start.kind = PreferencesStart::InUse;
        return;
    }
    if (isReadOnlyFile(_path)) {
        _start.kind = PreferencesStart::ReadOnlyFile;
        return;
    }
    // Found now rather than at the first save, which would fail unseen: the user would keep
    // readings that are gone at the next start.
    if (!folderTakesFiles()) {
        _start.kind = PreferencesStart::Unwritable;
        return;
    }
    removeLeftovers();
    _worker = std::make_unique<SaveWorker>(_path);
}

JsonFilePreferences::~JsonFilePreferences() = default;

QString JsonFilePreferences::defaultPath()
{
    const QString overridden = qEnvironmentVariable("ELVANE_PREFERENCES");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/preferences.json");
}

void JsonFilePreferences::read(Access access)
{
    QFile file(_path);
    if (!file.exists())
        return;
    // Whatever keeps the file from being read (permissions, a disk error, a folder in its
    // place) leaves it alone: the user's readings may all be in it.
    if (!file.open(QIODevice::ReadOnly)) {
        _start.kind = PreferencesStart::Unreadable;
        return;
    }
    std::optional<Json> values;
    // A file past the size limit is broken like any other: it is set aside without being read.
    if (file.size() <= jsonLimits::preferences.bytes) {
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError || content.size() != file.size()) {
            _start.kind = PreferencesStart::Unreadable;
            return;
        }
        values = readPreferences(std::string_view(content.constData(), size_t(content.size())));
    }
    file.close();
    if (values) {
        _values = std::move(*values);
        return;
    }
    if (access == ReadOnly)
        return; // broken or not, the file is its holder's to deal with
    // Keep the broken file for whoever wants to look at it, then start empty.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = _path + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = _path + QStringLiteral(".broken-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(_path, aside)) {
        _start.kind = PreferencesStart::Unreadable; // what cannot be kept aside must not be written over
        return;
    }
    _start.kind = PreferencesStart::SetAside;
    _start.copy = aside;
}

// Whether a save can make its new file beside the old one. The trial file has a save's name,
// so that one left by a crash is cleaned up like a save's.
bool JsonFilePreferences::folderTakesFiles() const
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    QTemporaryFile trial(_path + kSavingInfix + QStringLiteral("XXXXXX"));
    return trial.open();
}

// Saves that a killed process left half-done. Only names of our own making are touched, and
// only while this store is the file's one user.
void JsonFilePreferences::removeLeftovers() const
{
    const QFileInfo info(_path);
    const QString prefix = info.fileName() + kSavingInfix;
    const QDir folder = info.absoluteDir();
    for (const QString& name :
        folder.entryList({ prefix + QStringLiteral("??????") }, QDir::Files | QDir::Hidden)) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        if (std::all_of(suffix.begin(), suffix.end(),
                [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
            QFile::remove(folder.filePath(name));
    }
}

bool JsonFilePreferences::save()
{
    if (!_worker)
        return false;
    writePreferences(_values, _spare);
    _spare = _worker->save(std::move(_spare));
    return true;
}

bool JsonFilePreferences::flush()
{
    if (!_worker)
        return false;
    if (_worker->flush())
        return true;
    // The last save failed (a full disk, a folder gone for a moment): everything is still in
    // memory, so the whole state is tried once more before anyone gives up on it.
    save();
    return _worker->flush();
}

void JsonFilePreferences::setSaveListener(std::function<void(bool saved)> listener)
{
    if (_worker)
        _worker->setListener(std::move(listener));
}

std::optional<QString> JsonFilePreferences::text(const QString& key) const
{
    return textIn(_values, key);
}

std::optional<qint64> JsonFilePreferences::integer(const QString& key) const
{
    return integerIn(_values, key);
}

std::optional<std::string> JsonFilePreferences::json(const QString& key) const
{
    return jsonIn(_values, key);
}

bool JsonFilePreferences::setUtf8Text(const QString& key, std::string_view value)
{
    storeText(_values[key.toStdString()], value);
    return save();
}

bool JsonFilePreferences::setInteger(const QString& key, qint64 value)
{
    _values[key.toStdString()] = value;
    return save();
}

bool JsonFilePreferences::remove(const QString& key)
{
    if (_values.erase(key.toStdString()) == 0)
        return _worker != nullptr;
    return save();
}

QStringList JsonFilePreferences::keys() const
{
    QStringList list;
    for (const auto& item : _values.items())
        list.append(QString::fromStdString(item.key()));
    return list;
}

} // namespace elvane
