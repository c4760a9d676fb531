#include "preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

void JsonFilePreferences::read()
{
    QFile file(_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        return; // unreadable for now (permissions): start empty, and leave the file alone
    const QByteArray bytes = file.readAll();
    file.close();

    auto parsed = nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr,
        /*allow_exceptions=*/false);
    if (parsed.is_object()) {
        _values = std::move(parsed);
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

    // Appends `text` as a JSON string. Copies runs that need no escape in one go, which keeps
    // saving a long stored history cheap; the texts come from QString, so they are valid UTF-8.
    void appendJsonString(std::string& out, const std::string& text)
    {
        static const char* const hex = "0123456789abcdef";
        out += '"';
        size_t run = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            out.append(text, run, i - run);
            run = i + 1;
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            }
        }
        out.append(text, run, std::string::npos);
        out += '"';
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

    std::string serialise(const nlohmann::ordered_json& values)
    {
        std::string out = "{";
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
        return out;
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
    const std::string text = serialise(_values);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush())
        return false;
    file.close();
    if (!replaceFile(file.fileName(), _path))
        return false;
    file.setAutoRemove(false);
    return true;
}

std::optional<QString> JsonFilePreferences::text(const QString& key) const { return textIn(_values, key); }

std::optional<qint64> JsonFilePreferences::integer(const QString& key) const { return integerIn(_values, key); }

bool JsonFilePreferences::setText(const QString& key, const QString& value)
{
    _values[key.toStdString()] = value.toStdString();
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

std::optional<QString> MemoryPreferences::text(const QString& key) const { return textIn(_values, key); }

std::optional<qint64> MemoryPreferences::integer(const QString& key) const { return integerIn(_values, key); }

bool MemoryPreferences::setText(const QString& key, const QString& value)
{
    ++writes;
    if (failWrites)
        return false;
    _values[key.toStdString()] = value.toStdString();
    return true;
}

bool MemoryPreferences::setInteger(const QString& key, qint64 value)
{
    ++writes;
    if (failWrites)
        return false;
    _values[key.toStdString()] = value;
    return true;
}

QStringList MemoryPreferences::keys() const
{
    QStringList list;
    for (const auto& item : _values.items())
        list.append(QString::fromStdString(item.key()));
    return list;
}

bool MemoryPreferences::remove(const QString& key)
{
    ++writes;
    if (failWrites)
        return false;
    _values.erase(key.toStdString());
    return true;
}

} // namespace elvane
