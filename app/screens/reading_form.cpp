/*
 * Holds the app, topic and last cast for the ask forms; the setters signal only real changes, and
 * keeping a cast needs the app set.
 */
#include "reading_form.h"

#include "elvane_app.h"
#include "store/history.h"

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
    _lastCast = Cast::read(kind, std::move(cast));
    _app->history()->add(kind, _lastCast);
}

} // namespace elvane
