#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace elvane {

// Puts plain text on the system clipboard for the copy buttons.
class Clipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Not default-constructible, so that QML takes the app's own through create().
    explicit Clipboard(QObject* parent)
        : QObject(parent)
    {
    }
    // QML's handle on the app's clipboard; the app keeps ownership.
    static Clipboard* create(QQmlEngine*, QJSEngine*);
    // True when the clipboard now holds exactly `text`.
    Q_INVOKABLE bool copy(const QString& text);
};

} // namespace elvane
