#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace elvane {

// The persistent key-value store of texts and integers that the app keeps per user.
// Writes report failure through their result; callers that may ignore it do so knowingly.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> text(const QString& key) const = 0;
    virtual std::optional<qint64> integer(const QString& key) const = 0;
    bool setText(const QString& key, const QString& value) { return setUtf8Text(key, value.toStdString()); }
    // The same with the value already in UTF-8, which spares a long text two conversions;
    // a text stored before under the key lends its memory to the new one.
    virtual bool setUtf8Text(const QString& key, std::string_view value) = 0;
    virtual bool setInteger(const QString& key, qint64 value) = 0;
    virtual bool remove(const QString& key) = 0;
    // Every stored key, in the order the keys were first stored.
    virtual QStringList keys() const = 0;
};

// The preferences of one user as one JSON object in a file. The file is read once; every
// change replaces it atomically (temporary file, flush, rename), so a crash mid-write leaves
// the previous content in place. An unreadable file is kept aside, never deleted.
class JsonFilePreferences final : public PreferencesStore {
public:
    explicit JsonFilePreferences(QString path);

    // ELVANE_PREFERENCES when set, else preferences.json in the app's data folder.
    static QString defaultPath();

    QString path() const { return _path; }
    // Where an unreadable file was moved at start, or empty when the file was sound.
    QString setAsidePath() const { return _setAside; }

    std::optional<QString> text(const QString& key) const override;
    std::optional<qint64> integer(const QString& key) const override;
    bool setUtf8Text(const QString& key, std::string_view value) override;
    bool setInteger(const QString& key, qint64 value) override;
    bool remove(const QString& key) override;
    QStringList keys() const override;

private:
    void read();
    bool write();

    QString _path;
    QString _setAside;
    std::string _written; // the last file text; its memory is reused by the next write
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
};

} // namespace elvane
