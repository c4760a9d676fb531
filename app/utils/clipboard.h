#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// Puts plain text on the system clipboard for the copy buttons.
class Clipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // True when the clipboard now holds exactly `text`.
    Q_INVOKABLE bool copy(const QString& text);
};

} // namespace elvane
