#include "preferences.h"

#include "utils/json_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <array>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <QStandardPaths>

namespace elvane {

namespace {

std::optional<QString> textIn(const nlohmann::ordered_json& values, const QString& key)
{
    auto it = values.find(key.toStdString());
    if (it == values.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Copies into the text already held, so a long text saved again and again reuses its memory.
void storeText(nlohmann::ordered_json& slot, std::string_view value)
{
    if (slot.is_string())
        slot.get_ref<std::string&>().assign(value);
    else
        slot = std::string(value);
}

std::optional<qint64> integerIn(const nlohmann::ordered_json& values, const QString& key)
{
    auto it = values.find(key.toStdString());
    if (it == values.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

} // namespace

JsonFilePreferences::JsonFilePreferences(QString path)
    : _path(std::move(path))
{
    read();
}

QString JsonFilePreferences::defaultPath()
{
    const QString overridden = qEnvironmentVariable("ELVANE_PREFERENCES");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/preferences.json");
}

void JsonFilePreferences::read()
{
    QFile file(_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        return; // unreadable for now (permissions): start empty, and leave the file alone
    // A file past the size limit is broken like any other: it is set aside without being read.
    std::optional<Json> parsed;
    if (file.size() <= jsonLimits::preferences.bytes)
        parsed = parseJson(file.readAll(), jsonLimits::preferences);
    file.close();
    if (parsed && parsed->is_object()) {
        _values = std::move(*parsed);
        return;
    }
    // Keep the broken file for whoever wants to look at it, then start empty.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = _path + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = _path + QStringLiteral(".broken-") + stamp + QLatin1Char('-') + QString::number(n);
    if (QFile::rename(_path, aside))
        _setAside = aside;
}

namespace {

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

// Renames `from` over `to` in one step, replacing what was there.
bool replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
               reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()), MOVEFILE_REPLACE_EXISTING)
        != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

void serialise(const nlohmann::ordered_json& values, std::string& out)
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

} // namespace

bool JsonFilePreferences::write()
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    // A new file beside the target, flushed, then renamed over it: the rename is atomic, so a
    // crash leaves either the old file or the new one. (No fsync: every change is written,
    // and waiting for the disk each time would make saving the history slow.)
    QTemporaryFile file(_path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    serialise(_values, _written);
    if (file.write(_written.data(), qint64(_written.size())) != qint64(_written.size()) || !file.flush())
        return false;
    file.close();
    if (!replaceFile(file.fileName(), _path))
        return false;
    file.setAutoRemove(false);
    return true;
}

std::optional<QString> JsonFilePreferences::text(const QString& key) const
{
    return textIn(_values, key);
}

std::optional<qint64> JsonFilePreferences::integer(const QString& key) const
{
    return integerIn(_values, key);
}

bool JsonFilePreferences::setUtf8Text(const QString& key, std::string_view value)
{
    storeText(_values[key.toStdString()], value);
    return write();
}

bool JsonFilePreferences::setInteger(const QString& key, qint64 value)
{
    _values[key.toStdString()] = value;
    return write();
}

bool JsonFilePreferences::remove(const QString& key)
{
    if (_values.erase(key.toStdString()) == 0)
        return true;
    return write();
}

QStringList JsonFilePreferences::keys() const
{
    QStringList list;
    for (const auto& item : _values.items())
        list.append(QString::fromStdString(item.key()));
    return list;
}

} // namespace elvane
