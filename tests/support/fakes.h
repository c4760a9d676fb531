#pragma once

// Fakes of the app's services, for tests and the screenshot tool. The app never links them.

#include "engine/random_source.h"
#include "link/nimb_clock.h"
#include "link/nimb_platform.h"
#include "link/url_launcher.h"
#include "report/report_service.h"
#include "utils/assets.h"
#include "utils/preferences.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

namespace elvane::testing {

// Preferences in memory; can be told to fail its writes and how it found its file at start.
class MemoryPreferences final : public PreferencesStore {
public:
    std::optional<QString> text(const QString& key) const override;
    std::optional<qint64> integer(const QString& key) const override;
    std::optional<std::string> json(const QString& key) const override;
    bool setUtf8Text(const QString& key, std::string_view value) override;
    bool setInteger(const QString& key, qint64 value) override;
    bool remove(const QString& key) override;
    PreferencesStart start() const override { return startedAs; }
    QStringList keys() const override;
    // Stores any JSON value, as a file written by someone else may hold it.
    void setJson(const QString& key, const Json& value) { _values[key.toStdString()] = value; }

    bool failWrites = false;
    int writes = 0;
    PreferencesStart startedAs;

private:
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
};

// Records what it is asked to open and answers as told.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override
    {
        opened << url;
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
};

// Records what it is handed and answers as told; holds its answer until release() when `hold`
// is set, so a test can look at a report while it is being made.
class FakeReportService final : public QObject, public ReportService {
    Q_OBJECT

public:
    struct Call {
        Json document;
        QString fileName;
    };

    QCoro::Task<ReportResult> deliver(const Json& document, const QString& fileName) override;
    void release();

    QList<Call> calls;
    ReportResult answer { true, QStringLiteral("/reports/report.pdf"), {} };
    bool hold = false;

signals:
    void released();
};

// A clock that shows what it is told.
class ManualClock final : public NimbClock {
public:
    explicit ManualClock(qint64 ms = 0)
        : ms(ms)
    {
    }
    qint64 nowMs() const override { return ms; }

    qint64 ms;
};

// The secure source, or a script of draws while one is set.
class ScriptableRandom final : public RandomSource {
public:
    using Script = std::function<int(int n)>; // gives a number from 0 to n - 1
    int choice(int n) override { return script ? script(n) : _secure.choice(n); }

    Script script;

private:
    SecureRandomSource _secure;
};

// A Windows system as the update installation sees it, in a folder of the test's own: it
// records the PowerShell it is asked to start and the exit codes it is asked to end with, and
// does neither.
class FakeNimbPlatform final : public NimbPlatform {
public:
    explicit FakeNimbPlatform(QString tempFolder = {})
        : temp(std::move(tempFolder))
    {
    }

    bool installsWindowsBuilds() const override { return windows; }
    QString tempFolder() const override { return temp; }
    QString executablePath() const override { return executable; }
    qint64 processId() const override { return pid; }
    bool startPowerShell(const QStringList& arguments) override
    {
        started << arguments;
        return startAnswer;
    }
    void endProcess(int code) override { endedWith << code; }

    bool windows = true;
    QString temp;
    QString executable = QStringLiteral("C:/Program Files/TALVEN Elvane/elvane_desk.exe");
    qint64 pid = 4242;
    bool startAnswer = true;
    QList<QStringList> started;
    QList<int> endedWith;
};

// Assets from a folder on disk.
class FolderAssets final : public AssetReader {
public:
    explicit FolderAssets(QString folder);
    std::optional<QByteArray> read(const QString& path) const override;

private:
    QString _folder;
};

// The installed assets, with the language catalogue given in its place.
class CatalogueAssets final : public AssetReader {
public:
    explicit CatalogueAssets(std::optional<QByteArray> catalogue = std::nullopt);
    std::optional<QByteArray> read(const QString& path) const override;

    std::optional<QByteArray> catalogue;
};

} // namespace elvane::testing
