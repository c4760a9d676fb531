/*
 * Registers the bundled icon font under its own family name; a failure is only logged, and
 * iconFontFamily() returns the same name regardless.
 */
#include "icon_font.h"

#include "assets.h"
#include "font_family.h"

#include <QFontDatabase>

namespace elvane {

namespace {

constexpr char kBundledFamily[] = "Material Icons";
// Both names have 14 characters; with unequal lengths withFamilyRenamed() would leave the font
// unchanged.
constexpr char kFamily[] = "Elvane Symbols"; // as long as the bundled name: renamed in place

} // namespace

void registerIconFont()
{
    const auto font = ResourceAssets().read(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf"));
    if (!font) {
        qWarning("The icon font is missing from the app's resources");
        return;
    }
    if (QFontDatabase::addApplicationFontFromData(withFamilyRenamed(*font, kBundledFamily, kFamily)) < 0)
        qWarning("The icon font could not be registered");
}

QString iconFontFamily()
{
    return QString::fromLatin1(kFamily);
}

} // namespace elvane
