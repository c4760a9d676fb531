#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace elvane {

// Lets Enter and the keypad's Enter do on a control what Space does: press it while held and
// click it when let go, or run its Space handler. Desktop users reach for Enter first, and the
// toolkit's controls answer only Space. Everything else about the control's keys stays as it was.
class EnterKeyAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool activates READ activates WRITE setActivates NOTIFY activatesChanged)

public:
    explicit EnterKeyAttached(QObject* parent);

    bool activates() const { return _activates; }
    void setActivates(bool activates);

    // Return or the keypad's Enter without Ctrl, Alt, Shift or Meta: the keys that act as Space.
    static bool actsAsSpace(const QKeyEvent& event);

signals:
    void activatesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _activates = false;
};

// The attaching type: `EnterKey.activates: true` in a control.
class EnterKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("EnterKey is only used as an attached property")
    QML_ATTACHED(elvane::EnterKeyAttached)

public:
    static EnterKeyAttached* qmlAttachedProperties(QObject* object) { return new EnterKeyAttached(object); }
};

} // namespace elvane
