#pragma once

#include <QCoro/QCoroTask>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

namespace elvane {

struct NimbApp;

// The link by which the app was opened: the part of the app to show ("tarot", "ramal"), or
// empty for none.
struct NimbLinkIn {
    QString target;
};

// Profile details: field key -> free text.
using NimbProfile = QMap<QString, QString>;

struct NimbProfileField {
    const char* key;
    const char* label; // English, shown through rt
};

// The nine details the family apps share, in the order they are handled and written.
std::span<const NimbProfileField> nimbProfileFields();

// The details of a shared profile file's content: the members of its JSON object as texts, or
// none for content that is not strict UTF-8 JSON holding an object.
NimbProfile readNimbProfile(const QByteArray& bytes);

// This app's own profile details, merged by the apps page over the shared ones.
NimbProfile nimbProfileOf();
void setNimbProfileOf(std::function<NimbProfile()> source);

// The ids of the family apps present on this device: on the desktop every catalogue app.
QCoro::Task<QSet<QString>> installedNimbApps();
// The device's processor ABIs as the registry's Android builds name them; none on the desktop.
QCoro::Task<QStringList> nimbDeviceAbis();

// Where the family apps of one user share their profile file: ELVANE_PROFILE_FILE when set, else
// %APPDATA%\TALVEN\profile.json on Windows and TALVEN/profile.json in the user's configuration
// folder elsewhere. Empty when there is no such place. The app reads and writes the file its
// family layer was given, which is this one unless a test gave another.
QString nimbProfilePath();
// Everything in the shared profile file, every value as text; empty when it is missing or broken.
QCoro::Task<NimbProfile> loadNimbProfile();
// Replaces the shared profile file with the non-blank fields of `fields` and this app's stamp.
// Gives the number of other family apps, or 0 when the file could not be written.
QCoro::Task<int> shareNimbProfile(const NimbProfile& fields);

// Opens the app's web page in the browser; true when the launcher took it.
QCoro::Task<bool> openNimbApp(const NimbApp& app);

// The link that started the app; on the desktop never one with a target.
QCoro::Task<NimbLinkIn> initialNimbLink();

} // namespace elvane
