/*
 * Hands QML's calls on to the app's language through the free functions and keeps no language
 * state of its own.
 */
#include "i18n_bridge.h"

#include "i18n.h"

namespace elvane {

I18nBridge::I18nBridge(QObject* parent)
    : QObject(parent)
{
    // appLang() goes through the running app, so the app must exist before this object is made.
    connect(&appLang(), &ObservableValue::valueChanged, this, &I18nBridge::langChanged);
}

QString I18nBridge::lang() const { return appLang().toText(); }

QString I18nBridge::shortLabel() const { return QString::fromUtf8(languageFor(lang()).shortLabel); }

QVariantList I18nBridge::languages() const
{
    QVariantList list;
    // Qualified, since the plain name would find this member and recurse without end; t and
    // setLang below need it for the same reason.
    for (const auto& language : elvane::languages()) {
        list.append(QVariantMap {
            { QStringLiteral("code"), QString::fromUtf8(language.code) },
            { QStringLiteral("nativeName"), QString::fromUtf8(language.nativeName) },
            { QStringLiteral("shortLabel"), QString::fromUtf8(language.shortLabel) },
        });
    }
    return list;
}

QString I18nBridge::t(const QString& text) const { return elvane::t(text); }

void I18nBridge::setLang(const QString& code) { elvane::setLang(code); }

} // namespace elvane
