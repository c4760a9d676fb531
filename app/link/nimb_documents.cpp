// The family's documents from outside read into typed values: what a content manifest offers,
// where its files go, the saved content versions and the shared profile. Nothing here reads the
// family's state or its server, so anything can be fed to it.

#include "link/nimb_api.h"
#include "link/nimb_content.h"
#include "link/nimb_link.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace elvane {

namespace {

// Windows gives these names to devices, in every folder and with any extension.
bool isReservedDeviceName(const QString& step)
{
    // Anchored at both ends, so "console" passes while "con" does not. The three escapes are the
    // superscript digits 1 to 3, which Windows accepts as port numbers too.
    static const QRegularExpression device(
        QStringLiteral(
            "^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9\u00B9\u00B2\u00B3]|LPT[0-9\u00B9\u00B2\u00B3])$"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot counts, without blanks around it: "nul .txt" gives "nul"
    // and "con.tar.gz" gives "con", and both are refused.
    const QString stem = step.section(QLatin1Char('.'), 0, 0).trimmed();
    return device.match(stem).hasMatch();
}

} // namespace

// Judges a single step of a path. Slashes and backslashes are not refused here, so a caller has to
// split at them first, as nimbContentPath does.
bool nimbIsPortableName(const QString& step)
{
    if (step.isEmpty() || step == QLatin1String("."))
        return true;
    for (const QChar c : step) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"<>:\"|?*").contains(c))
            return false;
    }
    if (step.endsWith(QLatin1Char('.')) || step.endsWith(QLatin1Char(' ')))
        return false;
    return !isReservedDeviceName(step);
}

qint64 nimbTruncated(double value)
{
    // std::clamp would hand a NaN through, and converting that to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Kept a little below 2^63 (about 9.223e18), because the largest qint64 rounds up to 2^63 as a
    // double and would no longer fit. So -3.9 gives -3 and 1e30 gives 9200000000000000000.
    constexpr double limit = 9.2e18;
    return qint64(std::clamp(std::trunc(value), -limit, limit));
}

double nimbNumberOr0(const Json& entry, std::string_view key)
{
    auto it = entry.find(std::string(key));
    if (it == entry.end())
        return 0;
    // A member that is present but null is no number either, so it throws and does not count as 0.
    if (!it->is_number())
        throw std::invalid_argument(std::string(key) + " is no number");
    return it->get<double>();
}

NimbContentVersions readNimbContentVersions(const QString& text)
{
    NimbContentVersions saved;
    const auto parsed = parseJson(text.toUtf8(), jsonLimits::contentVersions);
    if (!parsed || !parsed->is_object())
        return saved;
    for (const auto& [key, version] : parsed->items()) {
        // A skipped member later counts as version 0, so its file is offered again.
        if (version.is_number())
            saved.insert(QString::fromStdString(key), nimbTruncated(version.get<double>()));
    }
    return saved;
}

QStringList nimbContentToFetch(const Json& manifest, const NimbContentVersions& saved)
{
    const Json& files = member(manifest, "files");
    if (!files.is_object())
        return {};
    QStringList keys;
    for (const auto& [key, entry] : files.items()) {
        if (!entry.is_object())
            continue;
        // Both numbers are read before comparing, so a malformed "min_build" throws even for a
        // file that is not newer.
        const double version = nimbNumberOr0(entry, "v");
        const double minBuild = nimbNumberOr0(entry, "min_build");
        const QString name = QString::fromStdString(key);
        // Were the build 40 and the saved version 42, "v" 43 with "min_build" 40 would be taken;
        // "v" 42 or "min_build" 41 would not.
        if (version > double(kElvaneBuild) && version > double(saved.value(name, 0))
            && double(kElvaneBuild) >= minBuild)
            keys << name;
    }
    return keys;
}

std::optional<QString> nimbContentPath(const QString& folder, const QString& key)
{
    if (folder.isEmpty() || key.isEmpty())
        return std::nullopt;
    QString relative = key;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/')); // a Windows separator is one everywhere
    const bool driveLetter
        = relative.size() >= 2 && relative[1] == QLatin1Char(':') && relative[0].isLetter();
    if (relative.startsWith(QLatin1Char('/')) || driveLetter)
        return std::nullopt;
    // Steps are checked before the path is cleaned, so "a/../b" is refused although it would clean
    // to "b".
    for (const QString& step : relative.split(QLatin1Char('/'))) {
        if (step == QLatin1String("..") || !nimbIsPortableName(step))
            return std::nullopt;
    }
    const QString root = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
    // A key such as "." passes the steps but cleans to the folder itself, which has no slash after
    // it and is refused here. With folder "/data/c/", the key "en\a.json" gives
    // "/data/c/en/a.json".
    if (!path.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

// Gives an empty profile for bytes that are empty, not valid UTF-8 or no JSON object. Values that
// are not strings go through textOf as well.
NimbProfile readNimbProfile(const QByteArray& bytes)
{
    const auto text = decodeUtf8Strict(bytes);
    if (!text || text->isEmpty())
        return {};
    const auto parsed = parseJson(text->toUtf8(), jsonLimits::profile);
    NimbProfile profile;
    if (!parsed || !parsed->is_object())
        return profile;
    for (const auto& [key, value] : parsed->items())
        profile.insert(QString::fromStdString(key), textOf(value));
    return profile;
}

} // namespace elvane
