#pragma once

#include "widgets/ui.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace elvane {

class ElvaneData;

// What the Ramal result view shows for one cast, in the current language. The view binds to
// `view`; it is rebuilt when the cast or the language changes.
class RamalResultModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant cast READ cast WRITE setCast NOTIFY castChanged)
    Q_PROPERTY(QVariantMap view READ view NOTIFY viewChanged)

public:
    explicit RamalResultModel(QObject* parent = nullptr);
    // For tests: a model reading its lens table from the given data.
    RamalResultModel(const ElvaneData* data, QObject* parent = nullptr);

    QVariant cast() const { return QVariant::fromValue(_cast); }
    void setCast(const QVariant& cast);
    QVariantMap view() const { return _view; }

signals:
    void castChanged();
    void viewChanged();

private:
    void rebuild();

    const ElvaneData* _data = nullptr;
    CastRef _cast;
    QVariantMap _view;
};

// What the Tarot result view shows for one draw and the set of cards face up.
class TarotResultModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant cast READ cast WRITE setCast NOTIFY castChanged)
    Q_PROPERTY(QVariantList revealed READ revealed WRITE setRevealed NOTIFY revealedChanged)
    Q_PROPERTY(QVariantMap view READ view NOTIFY viewChanged)

public:
    explicit TarotResultModel(QObject* parent = nullptr);
    TarotResultModel(const ElvaneData* data, QObject* parent = nullptr);

    QVariant cast() const { return QVariant::fromValue(_cast); }
    void setCast(const QVariant& cast);
    QVariantList revealed() const { return _revealed; }
    void setRevealed(const QVariantList& revealed);
    QVariantMap view() const { return _view; }

    // The card width for a window width, for the view's bindings.
    Q_INVOKABLE static double cardWidthFor(double windowWidth) { return cardWidth(windowWidth); }

signals:
    void castChanged();
    void revealedChanged();
    void viewChanged();

private:
    void rebuild();

    const ElvaneData* _data = nullptr;
    CastRef _cast;
    QVariantList _revealed;
    QVariantMap _view;
};

} // namespace elvane
