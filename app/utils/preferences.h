#pragma once

#include "utils/json_text.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace elvane {

// How a store found its saved values at start.
struct PreferencesStart {
    enum Kind {
        Sound, // read as saved, or nothing saved yet
        SetAside, // broken content, moved to `copy` before anything was written; the store starts empty
        Unreadable, // could not be read (permissions, I/O error): the store saves nothing this run
        Unwritable, // read, but its folder takes no file (read-only, a file in its way): nothing is saved
        ReadOnlyFile, // read, but the user made the file read-only: it is not replaced, nothing is saved
        InUse, // read while another app holds the file: the store saves nothing over its readings
    };
    Kind kind = Sound;
    QString path; // the store's file
    QString copy; // where broken content was kept
};

// The persistent key-value store of texts and integers that the app keeps per user.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> text(const QString& key) const = 0;
    virtual std::optional<qint64> integer(const QString& key) const = 0;
    // The value under `key` as compact JSON, whatever its type; nothing when there is none.
    virtual std::optional<std::string> json(const QString& key) const = 0;
    // Each change is kept for this run at once. The result says whether it will be saved too:
    // false when the store cannot save at all; a write that fails later is known to flush().
    bool setText(const QString& key, const QString& value) { return setUtf8Text(key, value.toStdString()); }
    // The same with the value already in UTF-8, which spares a long text two conversions.
    virtual bool setUtf8Text(const QString& key, std::string_view value) = 0;
    virtual bool setInteger(const QString& key, qint64 value) = 0;
    virtual bool remove(const QString& key) = 0;

    // Waits until every change made so far has been saved; false when the last save failed. A
    // store that saves tries a failed save once more, with everything it holds now.
    virtual bool flush() { return true; }
    // Hears whether each save reached the disk, on any thread; empty to stop hearing.
    virtual void setSaveListener(std::function<void(bool saved)>) { }
    virtual PreferencesStart start() const { return {}; }
    // Every stored key, in the order the keys were first stored.
    virtual QStringList keys() const = 0;
};

// The values of a preferences file: its JSON object, or nothing when the content is broken
// (not UTF-8 JSON, no object, past the size or nesting limit).
std::optional<Json> readPreferences(std::string_view content);
// The values as the file holds them; readPreferences() gives them back unchanged.
void writePreferences(const Json& values, std::string& out);

class SaveWorker;

// The preferences of one user as one JSON object in a file, read once. Every change is saved
// in full by a worker thread, in order, the newest state replacing one still waiting. A save
// writes a new file beside the old one, flushes it to the disk, renames it over the old one and
// flushes the folder, so neither a crash nor a power cut leaves half a file. Broken content is
// kept aside, never deleted; a file that cannot be read is never written over.
// One store per file at a time (the app holds a lock beside the file, see SingleInstance).
class JsonFilePreferences final : public PreferencesStore {
public:
    enum Access {
        Own, // this store is the file's one user
        ReadOnly, // another process may be writing it: it is read, never written, moved or cleaned up
    };

    explicit JsonFilePreferences(QString path, Access access = Own);
    ~JsonFilePreferences() override; // finishes every pending save

    // ELVANE_PREFERENCES when set, else preferences.json in the app's data folder.
    static QString defaultPath();

    QString path() const { return _path; }
    // Where broken content was moved at start, or empty when there was none.
    QString setAsidePath() const { return _start.copy; }

    std::optional<QString> text(const QString& key) const override;
    std::optional<qint64> integer(const QString& key) const override;
    std::optional<std::string> json(const QString& key) const override;
    bool setUtf8Text(const QString& key, std::string_view value) override;
    bool setInteger(const QString& key, qint64 value) override;
    bool remove(const QString& key) override;
    bool flush() override;
    void setSaveListener(std::function<void(bool saved)> listener) override;
    PreferencesStart start() const override { return _start; }
    QStringList keys() const override;

private:
    void read(Access access);
    bool folderTakesFiles() const;
    void removeLeftovers() const;
    bool save();

    QString _path;
    PreferencesStart _start;
    Json _values = Json::object();
    std::string _spare; // memory for the next save's text, handed back by the worker
    std::unique_ptr<SaveWorker> _worker; // none while the store must not write
};

} // namespace elvane
