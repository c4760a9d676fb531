#include "ui.h"

#include "i18n/i18n.h"
#include "theme.h"

#include <algorithm>

namespace elvane {

QColor verdictColor(const QString& verdict)
{
    if (verdict == QLatin1String("Very favourable") || verdict == QLatin1String("Favourable"))
        return ThemeBridge::green();
    if (verdict == QLatin1String("Challenging") || verdict == QLatin1String("Unfavourable")
        || verdict == QLatin1String("Very unfavourable"))
        return ThemeBridge::rose();
    return ThemeBridge::amber();
}

QString askedLine(const Json& cast)
{
    const QString topic = t(textOf(member(cast, "topic")));
    const Json& question = member(cast, "question");
    const QString trimmed = question.is_null() ? QString() : textOf(question).trimmed();
    if (trimmed.isEmpty())
        return topic;
    return topic + QStringLiteral(" · \u201C") + trimmed + QStringLiteral("\u201D");
}

double cardWidth(double windowWidth) { return std::clamp(windowWidth - 80, 240.0, 560.0) / 3; }

QString cardEmblem(const QString& name)
{
    static const QHash<QString, QString> emblems {
        { "The Fool", "🎒" }, { "The Magician", "🪄" }, { "The High Priestess", "🌙" }, { "The Empress", "🌾" },
        { "The Emperor", "👑" }, { "The Hierophant", "📜" }, { "The Lovers", "💞" }, { "The Chariot", "🏇" },
        { "Strength", "🦁" }, { "The Hermit", "🏮" }, { "Wheel of Fortune", "☸\uFE0F" }, { "Justice", "⚖\uFE0F" },
        { "The Hanged Man", "🙃" }, { "Death", "🦋" }, { "Temperance", "🏺" }, { "The Devil", "⛓\uFE0F" },
        { "The Tower", "🗼" }, { "The Star", "⭐" }, { "The Moon", "🌕" }, { "The Sun", "☀\uFE0F" },
        { "Judgement", "📯" }, { "The World", "🌍" },
    };
    return emblems.value(name, QStringLiteral("✶"));
}

QString shieldCellLabel(const QString& label) { return t(label); }

QString numberedLabel(const char* word, int number)
{
    return t(QString::fromLatin1(word)) + QLatin1Char(' ') + QString::number(number);
}

} // namespace elvane
