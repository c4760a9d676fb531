/*
 * Preferences live in one JSON object, and a write is counted before failWrites is looked at, so a
 * refused write raises the count but changes nothing. A report delivery is a coroutine that
 * records its call and may then sleep until release() wakes it. The asset readers take bytes from
 * a folder, or swap one file and leave the rest to the resources.
 */
#include "fakes.h"

#include <QCoro/QCoroSignal>
#include <QFile>

namespace elvane::testing {

namespace {

std::optional<QString> textIn(const nlohmann::ordered_json& values, const QString& key)
{
    auto it = values.find(key.toStdString());
    if (it == values.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

std::optional<QString> MemoryPreferences::text(const QString& key) const
{
    return textIn(_values, key);
}

std::optional<qint64> MemoryPreferences::integer(const QString& key) const
{
    // Only a JSON integer such as 3 counts: 3.0 and "3" both read as absent.
    auto it = _values.find(key.toStdString());
    if (it == _values.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

std::optional<std::string> MemoryPreferences::json(const QString& key) const
{
    auto it = _values.find(key.toStdString());
    if (it == _values.end())
        return std::nullopt;
    // Text comes back as JSON, quotes included: a stored abc gives five characters.
    return it->dump();
}

bool MemoryPreferences::setUtf8Text(const QString& key, std::string_view value)
{
    ++writes;
    if (failWrites)
        return false;
    _values[key.toStdString()] = std::string(value);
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

bool MemoryPreferences::remove(const QString& key)
{
    ++writes;
    if (failWrites)
        return false;
    _values.erase(key.toStdString());
    return true;
}

QStringList MemoryPreferences::keys() const
{
    QStringList list;
    for (const auto& item : _values.items())
        list.append(QString::fromStdString(item.key()));
    return list;
}

QCoro::Task<ReportResult> FakeReportService::deliver(const Json& document, const QString& fileName)
{
    // Recorded before the wait, so a test can examine the call while it is held.
    calls.append({ document, fileName });
    if (hold)
        co_await qCoro(this, &FakeReportService::released);
    // Read after the wait, so an answer changed during the hold is the one returned.
    co_return answer;
}

void FakeReportService::release()
{
    // Cleared first, so a delivery begun while the signal is handled does not wait.
    hold = false;
    emit released();
}

FolderAssets::FolderAssets(QString folder)
    : _folder(std::move(folder))
{
}

std::optional<QByteArray> FolderAssets::read(const QString& path) const
{
    QFile file(_folder + QLatin1Char('/') + path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

CatalogueAssets::CatalogueAssets(std::optional<QByteArray> catalogue)
    : catalogue(std::move(catalogue))
{
}

std::optional<QByteArray> CatalogueAssets::read(const QString& path) const
{
    // An absent catalogue reads as a missing file, without falling back to the resources.
    if (path == QLatin1String("assets/i18n.json"))
        return catalogue;
    return ResourceAssets().read(path);
}

} // namespace elvane::testing
