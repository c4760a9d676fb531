#pragma once

#include "link/nimb_api.h"
#include "utils/json_text.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>
#include <span>
#include <utility>

namespace elvane {

// One section of the family catalogue. Title and description are English source texts,
// shown through rt.
struct NimbSection {
    QString id;
    QString emoji;
    QString title;
    QString description;
};

// The five sections in the order the catalogue shows them.
std::span<const NimbSection> nimbSections();
bool isNimbSectionId(const QString& id);

// One app of the family, as the registry or the built-in catalogue describes it.
struct NimbApp {
    QString id;
    QString name;
    QString emoji; // may be empty
    QString scheme; // kept, not used by this app
    QString package; // kept, not used by this app
    QString web; // the app's folder on the family server
    QString about; // one English sentence
    QString section; // always one of the five section ids
    QMap<QString, QString> aboutTexts; // language code -> description
    std::optional<Json> android; // stored unread
    std::optional<Json> windows; // "build", "zip", "size"

    // The app's web page: base address + "/static/" + web + "/", then `query` if any.
    QUrl webUrl(const NimbQuery& query = {}) const;

    // One app object of the registry, every member converted and defaulted as the registry
    // format gives it. Throws std::invalid_argument when "about_t", "android" or "windows"
    // is there but is no object.
    static NimbApp fromJson(const Json& object);
};

// The apps of a registry text: a JSON object whose "apps" list holds at least two app objects
// that all convert; this app's built-in row is appended when the list lacks it. Nothing for any
// other text.
std::optional<QList<NimbApp>> readNimbRegistry(const QString& text);

// The constant catalogue compiled into the app, this app seventh.
const QList<NimbApp>& builtInNimbApps();

// The section of an app: its own when it is a section id, else that of the built-in row with
// the same id, else "general".
QString nimbSectionFor(const QString& id, const QString& section);

// Makes `apps` the current catalogue; an empty list is ignored.
void setNimbApps(QList<NimbApp> apps);
// The applied list, or the built-in catalogue before any was applied.
const QList<NimbApp>& nimbApps();
// The first app of nimbApps with this id.
std::optional<NimbApp> nimbAppById(const QString& id);

using NimbSectionApps = std::pair<NimbSection, QList<NimbApp>>;
// The apps grouped by section, in section order, leaving out sections without apps.
QList<NimbSectionApps> nimbBySection(const QList<NimbApp>& apps);

} // namespace elvane
