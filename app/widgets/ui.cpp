/*
 * Picks the colour for a verdict and words the line that says what was asked, with no state of its
 * own.
 */
#include "ui.h"

#include "i18n/i18n.h"
#include "theme.h"

namespace elvane {

QColor verdictColor(const QString& verdict)
{
    // Needs the untranslated word; a translated one matches nothing and ends up amber.
    if (verdict == QLatin1String("Very favourable") || verdict == QLatin1String("Favourable"))
        return ThemeBridge::green();
    if (verdict == QLatin1String("Challenging") || verdict == QLatin1String("Unfavourable")
        || verdict == QLatin1String("Very unfavourable"))
        return ThemeBridge::rose();
    return ThemeBridge::amber();
}

QString askedLine(const CastBasics& cast)
{
    const QString topic = t(cast.topic);
    const QString question = cast.question.trimmed();
    if (question.isEmpty())
        return topic;
    return topic + QStringLiteral(" · \u201C") + question + QStringLiteral("\u201D");
}

} // namespace elvane
