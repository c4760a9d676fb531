#include "i18n.h"

#include "utils/assets.h"
#include "utils/json_text.h"
#include "utils/preferences.h"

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

    struct I18nState {
        Catalog catalog;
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
        auto it = s.catalog.constFind(code);
        s.table = (code == QLatin1String("en") || it == s.catalog.constEnd()) ? nullptr : &it.value();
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
    const Json parsed = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!parsed.is_object())
        return {};
    Catalog catalog;
    for (const auto& [code, table] : parsed.items()) {
        if (!table.is_object())
            return {}; // one unusable table makes the whole catalogue unusable
        QHash<QString, QString> texts;
        texts.reserve(qsizetype(table.size()));
        for (const auto& [source, translation] : table.items())
            texts.insert(QString::fromStdString(source), textOf(translation));
        catalog.insert(QString::fromStdString(code), std::move(texts));
    }
    return catalog;
}

QCoro::Task<> initI18n(const AssetReader& assets, PreferencesStore* preferences)
{
    auto& s = state();
    s.preferences = preferences;
    const auto bytes = assets.read(QStringLiteral("assets/i18n.json"));
    s.catalog = bytes ? parseCatalog(*bytes) : Catalog {};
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
