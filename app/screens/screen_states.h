#pragma once

#include "widgets/ui.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elvane {

class ElvaneApp;

// The form and last result of the Ramal / Prashna screen; lives as long as the home shell.
class RamalScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY topicChanged)
    Q_PROPERTY(QVariant lastCast READ lastCast NOTIFY lastCastChanged)
    Q_PROPERTY(bool hasCast READ hasCast NOTIFY lastCastChanged)
    Q_PROPERTY(QStringList topics READ topics NOTIFY appChanged)

public:
    explicit RamalScreenState(QObject* parent = nullptr);

    ElvaneApp* app() const { return _app; }
    void setApp(ElvaneApp* app);
    QString topic() const { return _topic; }
    void setTopic(const QString& topic);
    QVariant lastCast() const { return QVariant::fromValue(_lastCast); }
    bool hasCast() const { return bool(_lastCast); }
    QStringList topics() const;

    // Casts for the question as typed, shows the result and saves it. False when the data
    // cannot make a chart: then nothing changes and nothing is saved.
    Q_INVOKABLE bool cast(const QString& question);

signals:
    void appChanged();
    void topicChanged();
    void lastCastChanged();

private:
    ElvaneApp* _app = nullptr;
    QString _topic = QStringLiteral("General");
    CastRef _lastCast;
};

// The form, last draw and the cards face up of the Tarot screen.
class TarotScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY topicChanged)
    Q_PROPERTY(QVariant lastCast READ lastCast NOTIFY lastCastChanged)
    Q_PROPERTY(bool hasCast READ hasCast NOTIFY lastCastChanged)
    Q_PROPERTY(QVariantList revealed READ revealed NOTIFY revealedChanged)
    Q_PROPERTY(bool allRevealed READ allRevealed NOTIFY revealedChanged)
    Q_PROPERTY(QStringList topics READ topics NOTIFY appChanged)

public:
    explicit TarotScreenState(QObject* parent = nullptr);

    ElvaneApp* app() const { return _app; }
    void setApp(ElvaneApp* app);
    QString topic() const { return _topic; }
    void setTopic(const QString& topic);
    QVariant lastCast() const { return QVariant::fromValue(_lastCast); }
    bool hasCast() const { return bool(_lastCast); }
    QVariantList revealed() const;
    bool allRevealed() const { return _lastCast && _revealed.size() == 3; }
    QStringList topics() const;

    // Draws three cards face down and saves the reading at once.
    Q_INVOKABLE bool draw(const QString& question);
    Q_INVOKABLE void reveal(int position);
    Q_INVOKABLE void revealAll();

signals:
    void appChanged();
    void topicChanged();
    void lastCastChanged();
    void revealedChanged();

private:
    ElvaneApp* _app = nullptr;
    QString _topic = QStringLiteral("General");
    CastRef _lastCast;
    QList<int> _revealed; // sorted, no repeats
};

} // namespace elvane
