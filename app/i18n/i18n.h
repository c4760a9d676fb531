#pragma once

#include "i18n/catalog.h"
#include "utils/observable.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <span>

// Marks an English source text that reaches t() later, through a table or a variable, so
// that the catalogue check finds it. Expands to the text itself.
#define ELVANE_TR_NOOP(text) text

class QQmlEngine;
class QJSEngine;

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

// The app's language: the current code, the catalogue and the current language's table.
// Views translate through the QML singleton `Tr`, whose `t` reads `lang` first so that every
// binding re-evaluates when the language changes.
class I18n : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)
    Q_PROPERTY(QString shortLabel READ shortLabel NOTIFY langChanged)
    Q_PROPERTY(QVariantList languages READ languageList CONSTANT)
    Q_PROPERTY(int langIndex READ langIndex NOTIFY langChanged)

public:
    // Not default-constructible, so that QML takes the app's own through create().
    explicit I18n(QObject* parent);
    ~I18n() override;

    // QML's handle on the app's language; the app keeps ownership.
    static I18n* create(QQmlEngine*, QJSEngine*);

    const ObservableValue& observable() const { return _lang; }
    QString lang() const { return _lang.toText(); }
    QString shortLabel() const;
    // One map per language, menu order: code, nativeName, shortLabel.
    QVariantList languageList() const;
    // The current language's place in that list.
    int langIndex() const;

    // Takes the catalogue's text (parsed when a language other than English is first chosen)
    // and the store the choice is remembered in, then restores the saved choice.
    void load(std::optional<QByteArray> catalogue, PreferencesStore* preferences);

    Q_INVOKABLE QString t(const QString& text) const;
    // Switches the language (English for an unsupported code) and remembers it.
    Q_INVOKABLE void setLang(const QString& code);

signals:
    void langChanged();

private:
    // Makes `code` current: its table first, then the value, so listeners find it translated.
    void select(const QString& code);
    const QHash<QString, QString>* tableFor(const QString& code);

    ObservableValue _lang { QStringLiteral("en") };
    QByteArray _source;
    bool _parsed = false;
    std::optional<Json> _tables;
    Catalog _made;
    const QHash<QString, QString>* _table = nullptr;
    PreferencesStore* _preferences = nullptr;
};

// The current language code ("en" until initI18n or setLang says otherwise), to listen to.
const ObservableValue& appLang();

// Loads the catalogue "assets/i18n.json" and the language saved under "app_lang".
// Any failure falls back to English; `preferences` is kept for setLang.
QCoro::Task<> initI18n(const AssetReader& assets, PreferencesStore* preferences);

// Translation of an English source text into the current language, by exact lookup.
QString t(const QString& text);

// Switches the language (English for an unsupported code) and remembers it.
void setLang(const QString& code);

} // namespace elvane
