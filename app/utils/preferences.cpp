#include "preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

bool JsonFilePreferences::write()
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    QSaveFile file(_path); // writes beside the target, flushes and renames on commit
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = _values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
