/*
 * Filters the parent control's key events while active, and answers a plain Enter press or release
 * with a Space event of the same type sent to that control.
 */
#include "enter_key.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace elvane {

EnterKeyAttached::EnterKeyAttached(QObject* parent)
    : QObject(parent)
{
}

void EnterKeyAttached::setActivates(bool activates)
{
    if (activates == _activates || !parent())
        return;
    _activates = activates;
    if (activates)
        parent()->installEventFilter(this);
    else
        parent()->removeEventFilter(this);
    emit activatesChanged();
}

bool EnterKeyAttached::actsAsSpace(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out first.
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool EnterKeyAttached::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!actsAsSpace(*key))
        return false;
    QKeyEvent space(key->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key->isAutoRepeat(),
        quint16(key->count()));
    // This Space passes through the same filter, where actsAsSpace refuses it, so it goes on to
    // the control instead of looping.
    QCoreApplication::sendEvent(watched, &space);
    if (!space.isAccepted())
        return false; // not the control's key after all (disabled, say): Enter goes on as Enter
    key->accept();
    return true;
}

} // namespace elvane
