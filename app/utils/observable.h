#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// A value holder that tells its listeners when it is set to a different value.
// Process-wide values (the language, the section index, the registry version...) are
// each one of these, so C++ code connects to valueChanged and QML binds to `value`.
class ObservableValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Observable values are owned by the app")
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit ObservableValue(QVariant initial = {}, QObject* parent = nullptr);

    QVariant value() const { return _value; }
    // Stores the value; listeners hear of it only when it differs from the old one.
    void setValue(const QVariant& value);

    QString toText() const { return _value.toString(); }
    int toInt() const { return _value.toInt(); }

signals:
    void valueChanged(const QVariant& value);

private:
    QVariant _value;
};

} // namespace elvane
