#include "i18n.h"

#include "utils/assets.h"
#include "utils/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace elvane {

namespace {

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

    // A translation as a text; a value that is no text counts as its JSON spelling ("null", "12").
    QString textOf(const QJsonValue& value)
    {
        if (value.isString())
            return value.toString();
        const QByteArray inList = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(inList.mid(1, inList.size() - 2)); // without the list's brackets
    }

    QHash<QString, QString> tableOf(const QJsonObject& table)
    {
        QHash<QString, QString> texts;
        texts.reserve(table.size());
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            texts.insert(it.key(), textOf(it.value()));
        return texts;
    }

    // The catalogue's tables, or nothing when the catalogue is unusable: not an object of
    // objects (one unusable table makes the whole catalogue unusable).
    std::optional<QJsonObject> tablesOf(const QByteArray& bytes)
    {
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        QJsonObject tables = document.object();
        for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
            if (!it.value().isObject())
                return std::nullopt;
        }
        return tables;
    }

    // The catalogue is read at start but only parsed when a language other than English is
    // first chosen, and each language's table is only made when that language is chosen.
    struct I18nState {
        QByteArray source;
        bool parsed = false;
        std::optional<QJsonObject> tables;
        Catalog made;
        PreferencesStore* preferences = nullptr;
        // The current language's table, looked up again only when the language changes.
        const QHash<QString, QString>* table = nullptr;
    };

    I18nState& state()
    {
        static I18nState s;
        return s;
    }

    void selectTable(const QString& code)
    {
        auto& s = state();
        s.table = nullptr;
        if (code == QLatin1String("en"))
            return;
        if (!s.parsed) {
            s.tables = tablesOf(s.source);
            s.source.clear();
            s.parsed = true;
        }
        if (!s.tables || !s.tables->contains(code))
            return;
        auto it = s.made.find(code);
        if (it == s.made.end())
            it = s.made.insert(code, tableOf(s.tables->value(code).toObject()));
        s.table = &it.value();
    }

} // namespace

std::span<const Language> languages() { return kLanguages; }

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

ObservableValue& appLang()
{
    static ObservableValue* lang = [] {
        auto* value = new ObservableValue(QStringLiteral("en"));
        QObject::connect(value, &ObservableValue::valueChanged, [](const QVariant& code) { selectTable(code.toString()); });
        return value;
    }();
    return *lang;
}

Catalog parseCatalog(const QByteArray& bytes)
{
    const auto tables = tablesOf(bytes);
    if (!tables)
        return {};
    Catalog catalog;
    for (auto it = tables->constBegin(); it != tables->constEnd(); ++it)
        catalog.insert(it.key(), tableOf(it.value().toObject()));
    return catalog;
}

QCoro::Task<> initI18n(const AssetReader& assets, PreferencesStore* preferences)
{
    auto& s = state();
    s.preferences = preferences;
    const auto bytes = assets.read(QStringLiteral("assets/i18n.json"));
    s.source = bytes ? *bytes : QByteArray();
    s.parsed = false;
    s.tables.reset();
    s.made.clear();
    selectTable(appLang().toText());

    if (preferences) {
        const auto saved = preferences->text(kLangKey);
        if (saved && isSupportedLanguage(*saved))
            appLang().setValue(*saved);
    }
    co_return;
}

QString t(const QString& text)
{
    const auto* table = state().table;
    if (!table || text.isEmpty())
        return text;
    return table->value(text, text);
}

void setLang(const QString& code)
{
    const QString chosen = isSupportedLanguage(code) ? code : QStringLiteral("en");
    appLang().setValue(chosen);
    if (auto* preferences = state().preferences)
        preferences->setText(kLangKey, chosen); // a failed write only loses the remembering
}

} // namespace elvane
