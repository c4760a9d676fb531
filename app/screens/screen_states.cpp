/*
 * Drives the ask forms of the Ramal and Tarot screens. A cast is made from the app's data, the
 * question and the topic, then kept as the last cast and added to the history, and only then
 * signalled to the view. The Tarot form also tracks which of three positions are face up, starting
 * afresh with each successful draw.
 */
#include "screen_states.h"

#include "elvane_app.h"
#include "engine/elvane.h"

namespace elvane {

void ReadingFormState::setApp(ElvaneApp* app)
{
    if (app == _app)
        return;
    _app = app;
    emit appChanged();
}

void ReadingFormState::setTopic(const QString& topic)
{
    if (topic == _topic)
        return;
    _topic = topic;
    emit topicChanged();
}

void ReadingFormState::keep(const QString& kind, Json cast)
{
    // Copies the cast before the next line moves it away; swapping the two would store a
    // moved-from value.
    _lastCast = std::make_shared<const Json>(cast);
    _app->history()->add(kind, std::move(cast));
}

RamalScreenState::RamalScreenState(QObject* parent)
    : ReadingFormState(parent)
{
}

QStringList RamalScreenState::topics() const { return _app ? _app->ramalTopics() : QStringList(); }

bool RamalScreenState::cast(const QString& question)
{
    if (!_app)
        return false;
    auto cast = ramalCast(_app->data(), question, _topic);
    if (!cast)
        return false;
    keep(QStringLiteral("ramal"), std::move(*cast));
    emit lastCastChanged();
    return true;
}

TarotScreenState::TarotScreenState(QObject* parent)
    : ReadingFormState(parent)
{
}

QStringList TarotScreenState::topics() const { return _app ? _app->tarotTopics() : QStringList(); }

QVariantList TarotScreenState::revealed() const
{
    QVariantList list;
    for (int position : _revealed)
        list.append(position);
    return list;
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
    // Cleared before either signal, so a handler never sees the new cards with the old positions
    // face up.
    _revealed.clear();
    emit lastCastChanged();
    emit revealedChanged();
    return true;
}

void TarotScreenState::reveal(int position)
{
    if (!_lastCast || position < 0 || position > 2 || _revealed.contains(position))
        return;
    _revealed.append(position);
    // Keeps the order independent of the clicks: revealing 2, then 0, gives 0, 2.
    std::sort(_revealed.begin(), _revealed.end());
    emit revealedChanged();
}

void TarotScreenState::revealAll()
{
    // Positions are limited to 0 to 2 and never repeat, so a size of 3 means all are up.
    if (!_lastCast || _revealed.size() == 3)
        return;
    _revealed = { 0, 1, 2 };
    emit revealedChanged();
}

} // namespace elvane
