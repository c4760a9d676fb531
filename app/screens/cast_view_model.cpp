/*
 * Sends a change of cast, app or language to the subclass's rebuild(const Cast*), and emits
 * viewChanged only after it returns, so that listeners read the refilled values.
 */
#include "cast_view_model.h"

#include "i18n/i18n.h"

namespace elvane {

CastViewModel::CastViewModel(QObject* parent)
    : QObject(parent)
{
    // qOverload<>() picks the rebuild without arguments, which passes on the current cast.
    connect(&appLang(), &ObservableValue::valueChanged, this, qOverload<>(&CastViewModel::rebuild));
}

void CastViewModel::setApp(ElvaneApp* app)
{
    if (app == _app)
        return;
    _app = app;
    emit appChanged();
    rebuild();
}

void CastViewModel::setCast(const QVariant& cast)
{
    setCast(cast.value<CastPtr>());
}

void CastViewModel::setCast(CastPtr cast)
{
    if (cast == _cast)
        return;
    _cast = std::move(cast);
    emit castChanged();
    rebuild();
}

void CastViewModel::rebuild()
{
    rebuild(_cast.get());
    emit viewChanged();
}

} // namespace elvane
