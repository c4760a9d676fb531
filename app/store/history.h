#pragma once

#include "store/saved_reading.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace elvane {

class PreferencesStore;

// The saved readings, newest first, at most 60, written through to the preferences store
// under "elvane.history" after every change.
class History : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history belongs to the app")
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    static constexpr int kMaxEntries = 60;
    static inline const QString kKey = QStringLiteral("elvane.history");
    static inline const QString kBackupKeyPrefix = QStringLiteral("elvane.history.unreadable.");

    explicit History(PreferencesStore* preferences, QObject* parent = nullptr);

    const QList<SavedReadingPtr>& readings() const { return _readings; }
    int count() const { return int(_readings.size()); }

    QCoro::Task<> load();
    // `cast` was read as the kind says (Tarot for "tarot", else Ramal).
    QCoro::Task<SavedReadingPtr> add(const QString& kind, CastPtr cast);
    QCoro::Task<> remove(const SavedReadingPtr& reading);
    QCoro::Task<> clear();
    // Puts entries removed before back in their places: each before the first entry that is older
    // than it, keeping its own time and the order of the others; the oldest beyond 60 go. Entries
    // that are in the list already are left as they are.
    QCoro::Task<> restore(QList<SavedReadingPtr> entries);

    // The backup key under which the load kept a stored list it could not read, or empty.
    QString keptAsideKey() const { return _keptAsideKey; }

signals:
    void changed();
    // The load met a stored list it could not read (wholly or in part) and kept a copy of it
    // under `key`.
    void keptAside(const QString& key);

private:
    void replace(QList<SavedReadingPtr> readings);
    bool keepUnreadableAside();
    void _save();

    PreferencesStore* _preferences;
    QList<SavedReadingPtr> _readings;
    // The stored value as it was when a load met something unreadable, until it is kept
    // aside under a backup key; nothing overwrites it before.
    std::optional<QString> _unreadable;
    QString _keptAsideKey;
    std::string _storedList; // the list as last saved; its memory is reused by the next save
};

// India Standard Time for a saved reading: "1 Jan 1970, 05:30" for 0. A time outside the
// readings' years shows as the nearest end of them.
QString fmtIst(qint64 at);

} // namespace elvane
