/*
 * Draws three Tarot cards for a question and tracks which are face up. A draw saves the reading
 * first, then turns all cards down and signals; revealing does nothing until a cast exists.
 */
#include "tarot_screen.h"

#include "elvane_app.h"
#include "engine/elvane.h"

#include <algorithm>

namespace elvane {

TarotScreenState::TarotScreenState(QObject* parent)
    : ReadingFormState(parent)
{
}

QStringList TarotScreenState::topics() const
{
    return _app ? _app->tarotTopics() : QStringList();
}

bool TarotScreenState::draw(const QString& question)
{
    if (!_app)
        return false;
    auto cast = tarotCast(_app->data(), question, _topic);
    if (!cast)
        return false;
    // One change for the view: the new cards arrive face down.
    keep(QStringLiteral("tarot"), std::move(*cast));
    _revealed.clear();
    emit lastCastChanged();
    emit revealedChanged();
    return true;
}

void TarotScreenState::reveal(int position)
{
    // Refusing repeats and positions outside 0 to 2 is what lets a size of 3 mean that all cards
    // are up.
    if (!_lastCast || position < 0 || position > 2 || _revealed.contains(position))
        return;
    _revealed.append(position);
    // Revealing 2 and then 0 still yields 0, 2.
    std::sort(_revealed.begin(), _revealed.end());
    emit revealedChanged();
}

void TarotScreenState::revealAll()
{
    if (!_lastCast || _revealed.size() == 3)
        return;
    _revealed = { 0, 1, 2 };
    emit revealedChanged();
}

} // namespace elvane
