/*
 * Keeps the current language and translates English source texts into it by table lookup. load
 * takes the raw catalogue and restores the saved choice, setLang changes it later, and both go
 * through select, which finds the table and then sets the code. The catalogue is parsed at most
 * once per load, for the first code other than English. The free functions at the end reach the
 * same object through the running app.
 */
#include "i18n.h"

#include "elvane_app.h"
#include "utils/assets.h"
#include "utils/json_text.h"
#include "utils/preferences.h"

#include <QQmlEngine>

namespace elvane {

namespace {

// The order is the menu's and gives langIndex its numbers; English must stay first, as the
// fallbacks return entry 0. Codes are compared as Latin-1, so they must stay plain ASCII, while
// the labels are UTF-8.
constexpr Language kLanguages[] = {
    { "en", "English", "EN" },
    { "hi", "हिंदी", "हिं" },
    { "mr", "मराठी", "मरा" },
    { "bn", "বাংলা", "বাং" },
    { "te", "తెలుగు", "తెలు" },
    { "ta", "தமிழ்", "தமி" },
    { "gu", "ગુજરાતી", "ગુજ" },
    { "kn", "ಕನ್ನಡ", "ಕನ್" },
    { "ml", "മലയാളം", "മല" },
    { "pa", "ਪੰਜਾਬੀ", "ਪੰ" },
    { "or", "ଓଡ଼ିଆ", "ଓଡ଼ି" },
    { "as", "অসমীয়া", "অস" },
    { "ne", "नेपाली", "ने" },
    { "sa", "संस्कृतम्", "सं" },
    { "mai", "मैथिली", "मै" },
    { "kok", "कोंकणी", "कों" },
    { "doi", "डोगरी", "डो" },
};

const QString kLangKey = QStringLiteral("app_lang");

} // namespace

std::span<const Language> languages()
{
    return kLanguages;
}

bool isSupportedLanguage(const QString& code)
{
    for (const auto& language : kLanguages) {
        if (code == QLatin1String(language.code))
            return true;
    }
    return false;
}

const Language& languageFor(const QString& code)
{
    for (const auto& language : kLanguages) {
        if (code == QLatin1String(language.code))
            return language;
    }
    return kLanguages[0];
}

I18n::I18n(QObject* parent)
    : QObject(parent)
{
    connect(&_lang, &ObservableValue::valueChanged, this, &I18n::langChanged);
}

I18n::~I18n() = default;

I18n* I18n::create(QQmlEngine*, QJSEngine*)
{
    I18n* language = &ElvaneApp::current().language();
    // Without this the QML engine would take the object as its own and delete it along with
    // itself.
    QQmlEngine::setObjectOwnership(language, QQmlEngine::CppOwnership);
    return language;
}

QString I18n::shortLabel() const
{
    return QString::fromUtf8(languageFor(lang()).shortLabel);
}

int I18n::langIndex() const
{
    const QString code = lang();
    for (int i = 0; i < int(std::size(kLanguages)); ++i) {
        if (code == QLatin1String(kLanguages[i].code))
            return i;
    }
    return 0;
}

QVariantList I18n::languageList() const
{
    QVariantList list;
    for (const auto& language : kLanguages) {
        list.append(QVariantMap {
            { QStringLiteral("code"), QString::fromUtf8(language.code) },
            { QStringLiteral("nativeName"), QString::fromUtf8(language.nativeName) },
            { QStringLiteral("shortLabel"), QString::fromUtf8(language.shortLabel) },
        });
    }
    return list;
}

void I18n::load(std::optional<QByteArray> catalogue, PreferencesStore* preferences)
{
    // The catalogue is read at start but only parsed when a language other than English is
    // first chosen, and each language's table is only made when that language is chosen.
    _preferences = preferences;
    _source = catalogue.value_or(QByteArray());
    _parsed = false;
    _tables.reset();
    _made.clear();
    // Without a usable saved code the current one stays: a saved "ta" is selected, a saved "fr" is
    // passed over.
    QString code = lang();
    if (preferences) {
        const auto saved = preferences->text(kLangKey);
        if (saved && isSupportedLanguage(*saved))
            code = *saved;
    }
    _table = nullptr; // the old catalogue's tables are gone
    // Goes to select, not setLang, so restoring writes nothing back to the store.
    select(code);
}

const QHash<QString, QString>* I18n::tableFor(const QString& code)
{
    if (code == QLatin1String("en"))
        return nullptr;
    if (!_parsed) {
        _tables = catalogueTables(_source);
        _source.clear();
        // Set even after a failed parse, as the source is gone by then; every language then reads
        // as English until the next load.
        _parsed = true;
    }
    if (!_tables)
        return nullptr;
    const Json& table = member(*_tables, utf8(code));
    if (!table.is_object())
        return nullptr;
    // The returned pointer leads into _made, where a later insert may move the tables, so select
    // must replace _table after each call.
    auto it = _made.find(code);
    if (it == _made.end())
        it = _made.insert(code, catalogueTable(table));
    return &it.value();
}

void I18n::select(const QString& code)
{
    _table = tableFor(code);
    _lang.setValue(code);
}

QString I18n::t(const QString& text) const
{
    if (!_table || text.isEmpty())
        return text;
    // A text the table lacks comes back in English.
    return _table->value(text, text);
}

void I18n::setLang(const QString& code)
{
    // The replaced code is also the one saved: setLang("fr") stores "en".
    const QString chosen = isSupportedLanguage(code) ? code : QStringLiteral("en");
    select(chosen);
    if (_preferences)
        _preferences->setText(kLangKey, chosen); // a failed write only loses the remembering
}

const ObservableValue& appLang()
{
    return ElvaneApp::current().language().observable();
}

QCoro::Task<> initI18n(const AssetReader& assets, PreferencesStore* preferences)
{
    ElvaneApp::current().language().load(assets.read(QStringLiteral("assets/i18n.json")), preferences);
    co_return;
}

QString t(const QString& text)
{
    // Nothing to translate with before the app exists, or after it has gone.
    if (!ElvaneApp::exists())
        return text;
    return ElvaneApp::current().language().t(text);
}

void setLang(const QString& code)
{
    ElvaneApp::current().language().setLang(code);
}

} // namespace elvane
