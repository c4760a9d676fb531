#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>

namespace elvane {

struct NimbApp;

// The twelve languages of the family text table, in the order of its columns.
std::span<const char* const> nimbTextLanguages();

// The family text table: English source text -> its twelve translations.
const QHash<QString, QStringList>& nimbTexts();

// A family text in the current language: the table's translation where the language has a
// column and the text a row, else the app's own translation t.
QString rt(const QString& text);

// An app's description in the current language: the registry's own translation when it has a
// non-empty one, else rt of the English description.
QString nimbAbout(const NimbApp& app);

} // namespace elvane
