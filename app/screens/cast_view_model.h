#pragma once

#include "engine/cast.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace elvane {

class ElvaneApp;

// What a result view shows for one cast, in the current language: rebuilt when the cast, the
// app (whose data gives the lens phrases) or the language changes.
class CastViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QVariant cast READ cast WRITE setCast NOTIFY castChanged)

public:
    ElvaneApp* app() const { return _app; }
    void setApp(ElvaneApp* app);
    QVariant cast() const { return QVariant::fromValue(_cast); }
    void setCast(const QVariant& cast);
    void setCast(CastPtr cast);

signals:
    void appChanged();
    void castChanged();
    // Every shown value has changed.
    void viewChanged();

protected:
    explicit CastViewModel(QObject* parent);
    // Fills the shown values from the cast (null: no cast yet, every value empty).
    virtual void rebuild(const Cast* cast) = 0;
    void rebuild();

    ElvaneApp* _app = nullptr;

private:
    CastPtr _cast;
};

} // namespace elvane
