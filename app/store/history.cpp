/*
 * Keeps the list of saved readings in memory and writes the whole list to the preferences after
 * each change. Every change builds a new list, swaps it in with a signal and then saves. A stored
 * value that could not be fully read is first copied to a backup key, and saving waits until that
 * copy exists. The coroutines contain no co_await, so their work is done by the time the call
 * returns.
 */
#include "history.h"

#include "i18n/i18n.h"
#include "utils/preferences.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace elvane {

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
    if (_preferences) {
        if (const auto stored = _preferences->text(kKey)) {
            auto read = readSavedReadings(stored->toStdString());
            loaded = std::move(read.readings);
            // Entries that could be read are still shown; the complete original text is held for
            // the backup.
            if (read.broken)
                _unreadable = *stored;
        } else if (const auto other = _preferences->json(kKey)) {
            _unreadable = QString::fromStdString(*other); // no text at all: kept as its JSON
        }
    }
    // Swapped in before the backup is announced, so a handler of keptAside already sees the loaded
    // list.
    replace(std::move(loaded));
    if (_unreadable && keepUnreadableAside())
        emit keptAside(_keptAsideKey);
    co_return;
}

// Nothing the user saved is destroyed: what could not be read stays under a key of its own.
bool History::keepUnreadableAside()
{
    if (!_unreadable)
        return true;
    // The time in milliseconds gives each backup its own key, so an earlier one is not replaced.
    const QString key = kBackupKeyPrefix + QString::number(QDateTime::currentMSecsSinceEpoch());
    // On failure the value stays pending, and the next save tries again before it writes anything.
    if (!_preferences->setText(key, *_unreadable))
        return false;
    _unreadable.reset();
    _keptAsideKey = key;
    return true;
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
        // The new reading counts toward the limit: with 60 saved, the first 59 old ones stay and
        // the last drops off.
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
        // Compares pointers, not contents, so another reading with equal values stays.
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
        // Checks the growing list, so an entry given twice is also inserted once.
        if (!entry || next.contains(entry))
            continue;
        // The strict comparison puts an entry after those of the same time: with times 50, 30, 10,
        // a restored 30 goes just before 10.
        const auto older = std::find_if(
            next.cbegin(), next.cend(), [&](const SavedReadingPtr& other) { return other->at < entry->at; });
        next.insert(older - next.cbegin(), entry);
    }
    // Trimmed only after all insertions, so the oldest of the merged list go, restored ones
    // included.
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
    // Without the backup in place the old value must not be overwritten.
    if (!_preferences || !keepUnreadableAside())
        return;
    // Two bytes for the brackets, then each text plus a comma. Texts of 10 and 20 bytes reserve 34
    // and use 33.
    size_t size = 2;
    for (const auto& entry : std::as_const(_readings))
        size += entry->storedText().size() + 1;
    std::string& list = _storedList;
    list.clear();
    list.reserve(size);
    list += '[';
    for (const auto& entry : std::as_const(_readings)) {
        // More than the opening bracket means an entry is already in, so a comma is due; an empty
        // history is written as [].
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
    const qint64 inRange = std::clamp(at, kEarliestReadingAt, kLatestReadingAt); // no overflow below
    // Shifts the time by 19800 seconds, 5 h 30 min, and reads it as UTC, so the machine's own time
    // zone plays no part. 19:00 UTC on 1 Jan 1970 shows as 2 Jan 1970, 00:30.
    const QDateTime india = QDateTime::fromMSecsSinceEpoch(inRange + 19800LL * 1000, Qt::UTC);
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
