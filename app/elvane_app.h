#pragma once

#include "engine/elvane_data.h"
#include "store/history.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace elvane {

class Clipboard;
class I18n;
class Messages;
class NimbApi;
class NimbClock;
class NimbFamily;
class NimbPlatform;
class PreferencesStore;
struct PreferencesStart;
class RandomSource;
class ReportService;
class SingleInstance;
class ThemeBridge;
class UrlLauncher;

// What the app runs on. The desktop gets the real services (desktopServices); tests give
// fakes. Anything left empty is made by the app itself.
struct AppServices {
    AppServices();
    AppServices(AppServices&&) noexcept;
    AppServices& operator=(AppServices&&) noexcept;
    ~AppServices();

    std::unique_ptr<PreferencesStore> preferences; // required
    std::unique_ptr<UrlLauncher> launcher; // the desktop's handlers when empty
    std::unique_ptr<RandomSource> random; // the operating system's secure generator when empty
    std::unique_ptr<NimbClock> clock; // the system clock when empty
    std::unique_ptr<NimbApi> familyApi; // the build's family server when empty
    std::unique_ptr<ReportService> reports; // the embedded PDF service when empty
    QString contentFolder; // the family content folder; the app's own when empty
    QString profilePath; // the shared profile file; the family's usual place when empty
    std::unique_ptr<SingleInstance> instance; // the claim on the preferences file; none in tests
    std::unique_ptr<NimbPlatform> nimbPlatform; // the system's own when empty
    QByteArray updateKey; // the build's update key when empty

    // The desktop's services, with the family server taken from the command line or environment,
    // on the claim `instance` holds: a claim that may not write reads the preferences only.
    static AppServices desktop(const QStringList& arguments, std::unique_ptr<SingleInstance> instance);
};

// The one owner of the app's process-wide state and services. The app's entry makes it first
// and destroys it last; every named operation of the app (t, setLang, nimbApps, urlLauncher…)
// reads from it, and QML's singletons hand out its members. Its members are made in this order
// and destroyed in the reverse one, once every pending save is finished:
//   0. the claim on the preferences file (held until the last save is on the disk);
//   1. the preferences store;
//   2. the language (English until initI18n reads the saved one);
//   3. the secure random source and the clock;
//   4. the URL launcher, the clipboard, the theme and the short messages;
//   5. the report service, which opens its reports through the launcher;
//   6. the family layer: its server client and its stores;
//   7. the readings store and the shown section.
// The divination data is added once loaded, before the app's views are made.
class ElvaneApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(elvane::History* history READ history CONSTANT)
    Q_PROPERTY(Section section READ section WRITE showSection NOTIFY sectionChanged)
    Q_PROPERTY(QStringList ramalTopics READ ramalTopics NOTIFY dataChanged)
    Q_PROPERTY(QStringList tarotTopics READ tarotTopics NOTIFY dataChanged)

public:
    enum Section { Tarot = 0, Ramal = 1, MyReadings = 2 };
    Q_ENUM(Section)

    explicit ElvaneApp(AppServices services, QObject* parent = nullptr);
    ~ElvaneApp() override;

    // The app that runs. There is exactly one while the app runs; tests make one per case.
    static ElvaneApp& current();
    static bool exists();
    // QML's handle on the app; the app keeps ownership.
    static ElvaneApp* create(QQmlEngine*, QJSEngine*);

    // Starts loading the saved readings (not awaited) and hooks up incoming family links. Once
    // the event loop runs (the window is up by then), says what was found broken or unreadable
    // among the saved values.
    void initialise();

    // Finishes every pending save; call before the process ends other than by returning from
    // main. Gives false when the last save failed.
    bool flushSaves();

    // The divination data; only once it has been loaded.
    const ElvaneData& data() const { return *_data; }
    std::shared_ptr<const ElvaneData> dataOrNull() const { return _data; }
    void setData(std::shared_ptr<const ElvaneData> data);

    PreferencesStore& preferences() { return *_preferences; }
    I18n& language() { return *_language; }
    RandomSource& random() { return *_random; }
    const NimbClock& clock() const { return *_clock; }
    UrlLauncher& launcher() { return *_launcher; }
    Clipboard& clipboard() { return *_clipboard; }
    ThemeBridge& theme() { return *_theme; }
    Messages& messages() { return *_messages; }
    ReportService& reports() { return *_reports; }
    NimbFamily& family() { return *_family; }
    History* history() { return _history.get(); }

    Section section() const { return _section; }
    // Sets the shown section; family links call this through the hook-up.
    void showSection(Section section);
    void showSection(int index) { showSection(Section(index)); }

    QStringList ramalTopics() const;
    QStringList tarotTopics() const;

    // The claim on the preferences file this app runs on; none in tests.
    const SingleInstance* instance() const { return _instance.get(); }
    // The notice for a preferences file found broken, unreadable or unwritable at start, or held
    // by another app; empty when sound.
    static QString startNotice(const PreferencesStart& start);
    // The notice for stored readings kept under `key` of the preferences file `path`.
    static QString keptAsideNotice(const QString& path, const QString& key);
    // The notice for a save that failed while the app runs.
    static QString saveFailedNotice();
    // What must happen when the user closes the app, while its window still exists: at most one
    // hook, a new one replacing the last; an empty one removes it.
    void setExitHook(std::function<void()> hook);
    bool hasExitHook() const { return bool(_exitHook); }

public slots:
    // The user closes the app: runs the exit hook once; then the app may end.
    void requestExit();

signals:
    void sectionChanged();
    void dataChanged();
    // Another start on the same preferences asked for this app's window; the host raises it.
    void activationRequested();

private:
    void showStartNotices();
    void noticeReadingsKeptAside(const QString& key);
    void heardSave(bool saved);

    std::unique_ptr<SingleInstance> _instance;
    std::unique_ptr<PreferencesStore> _preferences;
    std::unique_ptr<I18n> _language;
    std::unique_ptr<RandomSource> _random;
    std::unique_ptr<NimbClock> _clock;
    std::unique_ptr<UrlLauncher> _launcher;
    std::unique_ptr<Clipboard> _clipboard;
    std::unique_ptr<ThemeBridge> _theme;
    std::unique_ptr<Messages> _messages;
    std::unique_ptr<ReportService> _reports;
    std::unique_ptr<NimbFamily> _family;
    std::unique_ptr<History> _history;
    Section _section = Tarot;
    std::shared_ptr<const ElvaneData> _data;
    std::function<void()> _exitHook;
    bool _savesFailing = false; // told once until a save succeeds again
};

} // namespace elvane
