/*
 * Finds family texts in the current language. The bundled JSON is read into a table from English
 * text to a row of translations, whose places follow kLanguages; rt turns the language code into a
 * column and takes that cell, or hands the text to t when there is no column or row. nimbAbout
 * prefers an app's own description over this lookup.
 */
#include "nimb_link_text.h"

#include "i18n/i18n.h"
#include "link/nimb_apps.h"
#include "utils/assets.h"
#include "utils/json_text.h"

namespace elvane {

namespace {

// The order is the column order of every row in the asset, so "hi" reads cell 0 and "ne" cell 11.
// Adding or moving a code needs the same change in the asset: loadTexts drops rows of another
// length.
constexpr const char* kLanguages[]
    = { "hi", "mr", "bn", "te", "ta", "gu", "kn", "ml", "pa", "or", "as", "ne" };

QHash<QString, QStringList> loadTexts()
{
    const auto read = ResourceAssets().read(QStringLiteral("link/assets/nimb_texts.json"));
    if (!read)
        return {};
    const QByteArray& bytes = *read;
    const auto parsed = parseJson(bytes, jsonLimits::familyTexts);
    QHash<QString, QStringList> texts;
    if (!parsed || !parsed->is_object())
        return texts;
    for (const auto& [english, row] : parsed->items()) {
        if (!row.is_array() || row.size() != std::size(kLanguages))
            continue; // a row without every column would shift languages
        QStringList translations;
        for (const auto& text : row)
            translations << textOf(text);
        texts.insert(QString::fromStdString(english), translations);
    }
    return texts;
}

qsizetype columnOf(const QString& code)
{
    for (qsizetype i = 0; i < qsizetype(std::size(kLanguages)); ++i) {
        if (code == QLatin1String(kLanguages[i]))
            return i;
    }
    return -1;
}

} // namespace

std::span<const char* const> nimbTextLanguages()
{
    return kLanguages;
}

const QHash<QString, QStringList>& nimbTexts()
{
    // Loaded on the first call and kept for the whole run. A failed load leaves an empty table,
    // and rt then answers through t for every text.
    static const QHash<QString, QStringList> texts = loadTexts();
    return texts;
}

QString rt(const QString& text)
{
    const qsizetype column = columnOf(appLang().toText());
    const auto row = nimbTexts().constFind(text);
    if (column < 0 || row == nimbTexts().constEnd())
        return t(text);
    // The index is in range because loadTexts keeps only rows with one cell for each language.
    return row->at(column);
}

QString nimbAbout(const NimbApp& app)
{
    const QString own = app.aboutTexts.value(appLang().toText());
    return own.isEmpty() ? rt(app.about) : own;
}

} // namespace elvane
