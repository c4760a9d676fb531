#include "history.h"

#include "i18n/i18n.h"
#include "utils/preferences.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace elvane {

namespace {

// One stored entry, or nothing when it is unreadable.
SavedReadingPtr entryFrom(const Json& item)
{
    if (!item.is_object())
        return nullptr;
    const Json& at = member(item, "at");
    const Json& cast = member(item, "cast");
    if (!at.is_number() || !cast.is_object())
        return nullptr;
    qint64 millis = 0;
    if (at.is_number_float()) {
        const double whole = std::trunc(at.get<double>());
        if (!std::isfinite(whole) || std::abs(whole) > 9.0e15)
            return nullptr;
        millis = qint64(whole);
    } else if (at.is_number_unsigned() && at.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
        return nullptr;
    } else {
        millis = at.get<qint64>();
    }
    auto entry = std::make_shared<SavedReading>();
    entry->kind = textOf(member(item, "kind"));
    entry->at = millis;
    entry->cast = Cast::read(entry->kind, cast);
    return entry;
}

} // namespace

Json SavedReading::toJson() const
{
    Json object = Json::object();
    object["kind"] = utf8(kind);
    object["at"] = at;
    object["cast"] = cast->json();
    return object;
}

const std::string& SavedReading::storedText() const
{
    if (_storedText.empty())
        _storedText = toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    return _storedText;
}

History::History(PreferencesStore* preferences, QObject* parent)
    : QObject(parent)
    , _preferences(preferences)
{
}

void History::replace(QList<SavedReadingPtr> readings)
{
    _readings = std::move(readings);
    emit changed();
}

QCoro::Task<> History::load()
{
    QList<SavedReadingPtr> loaded;
    const auto stored = _preferences ? _preferences->text(kKey) : std::nullopt;
    if (stored) {
        const auto list = parseJson(stored->toUtf8(), jsonLimits::history);
        bool unreadable = !list || !list->is_array();
        if (!unreadable) {
            for (const auto& item : *list) {
                if (auto entry = entryFrom(item))
                    loaded.append(std::move(entry));
                else
                    unreadable = true;
            }
        }
        if (unreadable)
            _unreadable = *stored;
    }
    replace(std::move(loaded));
    co_return;
}

QCoro::Task<SavedReadingPtr> History::add(const QString& kind, CastPtr cast)
{
    auto entry = std::make_shared<SavedReading>();
    entry->kind = kind;
    entry->at = QDateTime::currentMSecsSinceEpoch();
    entry->cast = std::move(cast);
    SavedReadingPtr shared = entry;

    QList<SavedReadingPtr> next;
    next.reserve(kMaxEntries);
    next.append(shared);
    for (const auto& old : std::as_const(_readings)) {
        if (next.size() == kMaxEntries)
            break;
        next.append(old);
    }
    replace(std::move(next));
    _save();
    co_return shared;
}

QCoro::Task<> History::remove(const SavedReadingPtr& reading)
{
    QList<SavedReadingPtr> next;
    for (const auto& entry : std::as_const(_readings)) {
        if (entry != reading)
            next.append(entry);
    }
    replace(std::move(next));
    _save();
    co_return;
}

QCoro::Task<> History::restore(QList<SavedReadingPtr> entries)
{
    QList<SavedReadingPtr> next = _readings;
    for (const auto& entry : std::as_const(entries)) {
        if (!entry || next.contains(entry))
            continue;
        const auto older = std::find_if(
            next.cbegin(), next.cend(), [&](const SavedReadingPtr& other) { return other->at < entry->at; });
        next.insert(older - next.cbegin(), entry);
    }
    if (next.size() > kMaxEntries)
        next.resize(kMaxEntries);
    replace(std::move(next));
    _save();
    co_return;
}

QCoro::Task<> History::clear()
{
    replace({});
    _save();
    co_return;
}

void History::_save()
{
    if (!_preferences)
        return;
    if (_unreadable) {
        // Nothing the user saved is destroyed: what could not be read stays under its own key.
        const QString backupKey = kBackupKeyPrefix + QString::number(QDateTime::currentMSecsSinceEpoch());
        if (!_preferences->setText(backupKey, *_unreadable))
            return; // without the backup in place the old text must not be overwritten
        _unreadable.reset();
    }
    size_t size = 2;
    for (const auto& entry : std::as_const(_readings))
        size += entry->storedText().size() + 1;
    std::string& list = _storedList;
    list.clear();
    list.reserve(size);
    list += '[';
    for (const auto& entry : std::as_const(_readings)) {
        if (list.size() > 1)
            list += ',';
        list += entry->storedText();
    }
    list += ']';
    _preferences->setUtf8Text(kKey, list);
}

QString fmtIst(qint64 at)
{
    static const char* const kMonths[]
        = { ELVANE_TR_NOOP("Jan"), ELVANE_TR_NOOP("Feb"), ELVANE_TR_NOOP("Mar"), ELVANE_TR_NOOP("Apr"),
              ELVANE_TR_NOOP("May"), ELVANE_TR_NOOP("Jun"), ELVANE_TR_NOOP("Jul"), ELVANE_TR_NOOP("Aug"),
              ELVANE_TR_NOOP("Sep"), ELVANE_TR_NOOP("Oct"), ELVANE_TR_NOOP("Nov"), ELVANE_TR_NOOP("Dec") };
    const QDateTime india = QDateTime::fromMSecsSinceEpoch(at + 19800LL * 1000, Qt::UTC);
    const QDate date = india.date();
    const QTime time = india.time();
    return QStringLiteral("%1 %2 %3, %4:%5")
        .arg(date.day())
        .arg(t(QString::fromLatin1(kMonths[date.month() - 1])))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace elvane
