#pragma once

#include "widgets/ui.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elvane {

class ElvaneApp;

// What the ask form of a reading screen holds: the app, the chosen topic and the reading
// shown below the form. Lives as long as the home shell.
class ReadingFormState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY topicChanged)
    Q_PROPERTY(QVariant lastCast READ lastCast NOTIFY lastCastChanged)
    Q_PROPERTY(bool hasCast READ hasCast NOTIFY lastCastChanged)
    Q_PROPERTY(QStringList topics READ topics NOTIFY appChanged)

public:
    ElvaneApp* app() const { return _app; }
    void setApp(ElvaneApp* app);
    QString topic() const { return _topic; }
    void setTopic(const QString& topic);
    QVariant lastCast() const { return QVariant::fromValue(_lastCast); }
    bool hasCast() const { return bool(_lastCast); }
    virtual QStringList topics() const = 0;

signals:
    void appChanged();
    void topicChanged();
    void lastCastChanged();

protected:
    using QObject::QObject;
    // Shows the cast (the caller emits lastCastChanged) and saves it in My readings.
    void keep(const QString& kind, Json cast);

    ElvaneApp* _app = nullptr;
    QString _topic = QStringLiteral("General");
    CastRef _lastCast;
};

// The Ramal / Prashna screen's form and last chart.
class RamalScreenState : public ReadingFormState {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RamalScreenState(QObject* parent = nullptr);
    QStringList topics() const override;

    // Casts for the question as typed, shows the result and saves it. False when the data
    // cannot make a chart: then nothing changes and nothing is saved.
    Q_INVOKABLE bool cast(const QString& question);
};

// The Tarot screen's form, last draw and the cards face up.
class TarotScreenState : public ReadingFormState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList revealed READ revealed NOTIFY revealedChanged)
    Q_PROPERTY(bool allRevealed READ allRevealed NOTIFY revealedChanged)

public:
    explicit TarotScreenState(QObject* parent = nullptr);
    QStringList topics() const override;
    QVariantList revealed() const;
    bool allRevealed() const { return _lastCast && _revealed.size() == 3; }

    // Draws three cards face down and saves the reading at once.
    Q_INVOKABLE bool draw(const QString& question);
    Q_INVOKABLE void reveal(int position);
    Q_INVOKABLE void revealAll();

signals:
    void revealedChanged();

private:
    QList<int> _revealed; // sorted, no repeats
};

} // namespace elvane
