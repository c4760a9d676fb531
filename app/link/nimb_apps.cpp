// The family catalogue's records, read from a registry or built in. Nothing here reads the
// family's state, so a registry from anywhere can be fed to it.

#include "nimb_apps.h"

#include "link/nimb_family.h"
#include "link/nimb_link_text.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace elvane {

namespace {

// Array order is the order of the groups nimbBySection builds, and isNimbSectionId accepts exactly
// these ids. Renaming an id here therefore sends registry apps that still carry the old one
// through the fallback in nimbSectionFor.
const NimbSection kSections[] = {
    { QStringLiteral("general"), QStringLiteral("🌐"), QStringLiteral(ELVANE_RT_NOOP("General purpose apps")),
        QStringLiteral(ELVANE_RT_NOOP("Everyday apps for everyone.")) },
    { QStringLiteral("social"), QStringLiteral("💬"), QStringLiteral(ELVANE_RT_NOOP("Social & communication")),
        QStringLiteral(ELVANE_RT_NOOP("Chat, mail, photos and videos with the people you know.")) },
    { QStringLiteral("business"), QStringLiteral("💼"), QStringLiteral(ELVANE_RT_NOOP("Business apps")),
        QStringLiteral(ELVANE_RT_NOOP("Run a shop or a trade — credit, stock, sales and books.")) },
    { QStringLiteral("occult"), QStringLiteral("🔮"),
        QStringLiteral(ELVANE_RT_NOOP("Specialised: Astrology & occult")),
        QStringLiteral(ELVANE_RT_NOOP(
            "Expert tools for astrologers, numerologists and readers — and for their clients.")) },
    { QStringLiteral("vaastu"), QStringLiteral("🧭"),
        QStringLiteral(ELVANE_RT_NOOP("Specialised: Vaastu & home")),
        QStringLiteral(ELVANE_RT_NOOP("Expert tools for Vaastu consultants, architects and home owners.")) },
};

// A member that must be an object when it is there at all.
std::optional<Json> optionalObject(const Json& object, std::string_view key)
{
    // A null value gives nothing, and only a value of another kind that is no object is an error.
    const Json& value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    // The exception leaves fromJson and ends in readNimbRegistry's catch, so a single app with
    // "windows": 5 makes the whole registry text unusable.
    if (!value.is_object())
        throw std::invalid_argument(std::string(key) + " is no object");
    return value;
}

// The fallback replaces null only. A present empty string goes through textOf like any other value
// and does not bring the fallback in.
QString textOr(const Json& object, std::string_view key, const QString& fallback)
{
    const Json& value = member(object, key);
    return value.is_null() ? fallback : textOf(value);
}

} // namespace

std::span<const NimbSection> nimbSections()
{
    return kSections;
}

bool isNimbSectionId(const QString& id)
{
    for (const auto& section : kSections) {
        if (section.id == id)
            return true;
    }
    return false;
}

NimbApp NimbApp::fromJson(const Json& object)
{
    NimbApp app;
    // A null id, name, scheme or package becomes the four-letter text "null" and not an empty
    // string, so such an entry still converts.
    const QString null = QStringLiteral("null");
    app.id = textOr(object, "id", null);
    app.name = textOr(object, "name", null);
    app.emoji = textOr(object, "emoji", {});
    app.scheme = textOr(object, "scheme", null);
    app.package = textOr(object, "package", null);
    // The id must be read before this line and the section: an entry with id "abc" and no "web"
    // gets the folder "abc".
    app.web = textOr(object, "web", app.id);
    app.about = textOr(object, "about", {});
    app.section = nimbSectionFor(app.id, textOr(object, "section", {}));
    // The optional owns its copy of the object for the whole loop, which matters because items()
    // only refers to it.
    if (const auto texts = optionalObject(object, "about_t")) {
        for (const auto& [code, text] : texts->items())
            app.aboutTexts.insert(QString::fromStdString(code), textOf(text));
    }
    app.android = optionalObject(object, "android");
    app.windows = optionalObject(object, "windows");
    return app;
}

std::optional<QList<NimbApp>> readNimbRegistry(const QString& text)
{
    const auto parsed = parseJson(text.toUtf8(), jsonLimits::registry);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json& list = member(*parsed, "apps");
    if (!list.is_array())
        return std::nullopt;
    QList<NimbApp> apps;
    // All or nothing: one entry that is no object, or that throws while converting, discards the
    // apps already read, so a caller never gets a partial catalogue.
    try {
        for (const auto& entry : list) {
            if (!entry.is_object())
                return std::nullopt;
            apps << NimbApp::fromJson(entry);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Counted before this app's own row is added, so a list with one other app is refused although
    // the added row would make it two.
    if (apps.size() < 2)
        return std::nullopt;
    const bool hasSelf
        = std::any_of(apps.cbegin(), apps.cend(), [](const NimbApp& app) { return app.id == kNimbAppId; });
    // The built-in row goes to the end of the list, leaving the registry's own order as it was.
    if (!hasSelf) {
        for (const auto& app : builtInNimbApps()) {
            if (app.id == kNimbAppId) {
                apps << app;
                break;
            }
        }
    }
    return apps;
}

// Ensures each converted app has a section that nimbBySection can place. An app left with an
// unknown section such as "games" would match no group and drop out of the catalogue.
QString nimbSectionFor(const QString& id, const QString& section)
{
    if (isNimbSectionId(section))
        return section;
    for (const auto& app : builtInNimbApps()) {
        if (app.id == id)
            return app.section;
    }
    return QStringLiteral("general");
}

// Walks the sections outside and the apps inside, so apps keep their list order within a group.
// Apps in social, general, social come out as general with one app, then social with two.
QList<NimbSectionApps> nimbBySection(const QList<NimbApp>& apps)
{
    QList<NimbSectionApps> grouped;
    for (const auto& section : kSections) {
        QList<NimbApp> inSection;
        for (const auto& app : apps) {
            if (app.section == section.id)
                inSection << app;
        }
        if (!inSection.isEmpty())
            grouped.append({ section, std::move(inSection) });
    }
    return grouped;
}

} // namespace elvane
