/*
 * Casts a Ramal chart from the typed question and chosen topic, then has the base class store and
 * save it before the view is told; a failed cast changes nothing.
 */
#include "ramal_screen.h"

#include "elvane_app.h"
#include "engine/elvane.h"

namespace elvane {

RamalScreenState::RamalScreenState(QObject* parent)
    : ReadingFormState(parent)
{
}

QStringList RamalScreenState::topics() const
{
    return _app ? _app->ramalTopics() : QStringList();
}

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

} // namespace elvane
