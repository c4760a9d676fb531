#pragma once

#include "widgets/ui.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace elvane {

class ElvaneData;

// What a result view shows for one cast, in the current language. The view binds to `view`,
// which is rebuilt when the cast or the language changes.
class CastViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant cast READ cast WRITE setCast NOTIFY castChanged)
    Q_PROPERTY(QVariantMap view READ view NOTIFY viewChanged)

public:
    QVariant cast() const { return QVariant::fromValue(_cast); }
    void setCast(const QVariant& cast);
    QVariantMap view() const { return _view; }

signals:
    void castChanged();
    void viewChanged();

protected:
    // `data` gives the lens tables; the app's data when not given.
    CastViewModel(const ElvaneData* data, QObject* parent);
    // The view for the cast; called with a null cast too, when every key has an empty value.
    virtual QVariantMap buildView(const Json* cast) const = 0;
    void rebuild();

    const ElvaneData* _data = nullptr;

private:
    CastRef _cast;
    QVariantMap _view;
};

// The Ramal result view's texts, colours and chart cells.
class RamalResultModel : public CastViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RamalResultModel(QObject* parent = nullptr);
    explicit RamalResultModel(const ElvaneData* data, QObject* parent = nullptr);

protected:
    QVariantMap buildView(const Json* cast) const override;
};

// The Tarot result view for one draw and the set of cards face up.
class TarotResultModel : public CastViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList revealed READ revealed WRITE setRevealed NOTIFY revealedChanged)

public:
    explicit TarotResultModel(QObject* parent = nullptr);
    explicit TarotResultModel(const ElvaneData* data, QObject* parent = nullptr);

    QVariantList revealed() const { return _revealed; }
    void setRevealed(const QVariantList& revealed);

    // The card width for a window width, for the view's bindings.
    Q_INVOKABLE static double cardWidthFor(double windowWidth) { return cardWidth(windowWidth); }

signals:
    void revealedChanged();

protected:
    QVariantMap buildView(const Json* cast) const override;

private:
    QVariantList _revealed;
};

} // namespace elvane
