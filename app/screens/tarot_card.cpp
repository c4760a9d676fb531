/*
 * Gives the Tarot cards their width and their emblem.
 */
#include "tarot_card.h"

#include <QHash>
#include <algorithm>

namespace elvane {

double cardWidth(double windowWidth)
{
    // The clamp comes before the division: a window of 300 gives 240 / 3 = 80, one of 500 gives
    // 420 / 3 = 140.
    return std::clamp(windowWidth - 80, 240.0, 560.0) / 3;
}

QString cardEmblem(const QString& name)
{
    // Built once, on the first call. Keys are the exact English names, so look a card up before
    // translating its name.
    static const QHash<QString, QString> emblems {
        { "The Fool", "🎒" },
        { "The Magician", "🪄" },
        { "The High Priestess", "🌙" },
        { "The Empress", "🌾" },
        { "The Emperor", "👑" },
        { "The Hierophant", "📜" },
        { "The Lovers", "💞" },
        { "The Chariot", "🏇" },
        { "Strength", "🦁" },
        { "The Hermit", "🏮" },
        { "Wheel of Fortune", "☸\uFE0F" },
        { "Justice", "⚖\uFE0F" },
        { "The Hanged Man", "🙃" },
        { "Death", "🦋" },
        { "Temperance", "🏺" },
        { "The Devil", "⛓\uFE0F" },
        { "The Tower", "🗼" },
        { "The Star", "⭐" },
        { "The Moon", "🌕" },
        { "The Sun", "☀\uFE0F" },
        { "Judgement", "📯" },
        { "The World", "🌍" },
    };
    return emblems.value(name, QStringLiteral("✶"));
}

} // namespace elvane
