#pragma once

#include "engine/cast.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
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
    // The shown cast, as QML hands it on to a result view.
    QVariant lastCast() const { return QVariant::fromValue(_lastCast); }
    const CastPtr& shownCast() const { return _lastCast; }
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
    CastPtr _lastCast;
};

} // namespace elvane
