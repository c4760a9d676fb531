#pragma once

#include "utils/observable.h"

#include <QHash>
#include <QString>
#include <QCoro/QCoroTask>
#include <span>

// Marks an English source text that reaches t() later, through a table or a variable, so
// that the catalogue check finds it. Expands to the text itself.
#define ELVANE_TR_NOOP(text) text

namespace elvane {

class AssetReader;
class PreferencesStore;

struct Language {
    const char* code;
    const char* nativeName; // the language menu's item
    const char* shortLabel; // the language menu's button
};

// The supported languages in menu order, English first.
std::span<const Language> languages();
bool isSupportedLanguage(const QString& code);
const Language& languageFor(const QString& code); // English for an unknown code

using Catalog = QHash<QString, QHash<QString, QString>>;

// The current language code; "en" until initI18n or setLang says otherwise.
ObservableValue& appLang();

// Loads the catalogue "assets/i18n.json" and the language saved under "app_lang".
// Any failure falls back to English; `preferences` is kept for setLang.
QCoro::Task<> initI18n(const AssetReader& assets, PreferencesStore* preferences);

// Parses a catalogue; an unusable one (not an object of objects) gives the empty catalogue.
Catalog parseCatalog(const QByteArray& json);

// Translation of an English source text into the current language, by exact lookup.
QString t(const QString& text);

// Switches the language (English for an unsupported code) and remembers it.
void setLang(const QString& code);

} // namespace elvane
