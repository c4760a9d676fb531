/*
 * Runs a first-in, first-out queue: the show functions all feed enqueue(), and next() alone
 * replaces the current message, whether the timer, a dismissal or a pressed action calls it.
 */
#include "messages.h"

#include "elvane_app.h"

#include <QKeySequence>
#include <QQmlEngine>

namespace elvane {

Messages::Messages(QObject* parent)
    : QObject(parent)
{
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &Messages::next);
}

Messages* Messages::create(QQmlEngine*, QJSEngine*)
{
    Messages* messages = &ElvaneApp::current().messages();
    // Otherwise the QML engine would own the object and delete it along with itself.
    QQmlEngine::setObjectOwnership(messages, QQmlEngine::CppOwnership);
    return messages;
}

void Messages::show(const QString& text)
{
    enqueue({ text, {}, {}, kShortTime });
}

void Messages::show(
    const QString& text, const QString& action, Action onAction, std::chrono::milliseconds duration)
{
    enqueue({ text, action, std::move(onAction), duration });
}

void Messages::showUndo(const QString& text, const QString& action, Action onUndo)
{
    enqueue({ text, action, std::move(onUndo), std::chrono::milliseconds(6000), true });
}

QString Messages::undoKeys()
{
    return QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
}

QVariantList Messages::undoSequences()
{
    QVariantList sequences;
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Undo))
        sequences.append(keys.toString(QKeySequence::PortableText));
    return sequences;
}

void Messages::enqueue(Message message)
{
    _waiting.push_back(std::move(message));
    // While one is showing, the new message stays queued until next() reaches it.
    if (!_showing)
        next();
}

void Messages::triggerAction()
{
    if (!_showing)
        return;
    // The action may show a message of its own, so this one is gone first.
    Action onAction = std::move(_current.onAction);
    // This overwrites _current, hence the callback moved out above; a message the action shows
    // queues behind those already waiting.
    next();
    if (onAction)
        onAction();
}

void Messages::dismiss()
{
    if (_showing)
        next();
}

void Messages::next()
{
    // After an early dismissal the old countdown could otherwise cut short an until-answered
    // message, which starts none of its own.
    _timer.stop();
    if (_waiting.empty()) {
        _current = {};
        _showing = false;
        emit currentChanged();
        return;
    }
    _current = std::move(_waiting.front());
    _waiting.pop_front();
    _showing = true;
    // kUntilAnswered is 0, and a timer started with 0 would fire almost at once.
    if (_current.duration != kUntilAnswered)
        _timer.start(_current.duration);
    emit currentChanged();
}

} // namespace elvane
