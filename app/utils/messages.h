#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <deque>
#include <functional>

class QQmlEngine;
class QJSEngine;

namespace elvane {

// The app's short messages, shown one at a time in the snack bar above everything. A message
// goes after two seconds, or the time it was given; one with an action may stay until the user
// presses the action or dismisses it. Messages that arrive meanwhile wait their turn.
class Messages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QString action READ action NOTIFY currentChanged)
    Q_PROPERTY(bool persistent READ persistent NOTIFY currentChanged)
    Q_PROPERTY(bool undoes READ undoes NOTIFY currentChanged)
    Q_PROPERTY(QString undoKeys READ undoKeys CONSTANT)
    Q_PROPERTY(QVariantList undoSequences READ undoSequences CONSTANT)

public:
    using Action = std::function<void()>;
    static constexpr std::chrono::milliseconds kShortTime { 2000 };
    // A message that stays until the user answers it.
    static constexpr std::chrono::milliseconds kUntilAnswered { 0 };

    // Not default-constructible, so that QML takes the app's own through create().
    explicit Messages(QObject* parent);
    // QML's handle on the app's messages; the app keeps ownership.
    static Messages* create(QQmlEngine*, QJSEngine*);

    bool showing() const { return _showing; }
    QString text() const { return _current.text; }
    QString action() const { return _current.action; }
    bool persistent() const { return _current.duration == kUntilAnswered; }
    // Whether the shown message's action undoes what was just done, so the Undo keys answer it.
    bool undoes() const { return _current.undoes; }
    // The Undo keys as the platform writes them ("Ctrl+Z").
    static QString undoKeys();
    // The same keys for a Shortcut's sequences.
    static QVariantList undoSequences();

    // A plain message, already translated.
    Q_INVOKABLE void show(const QString& text);
    // A message with an action (its label already translated) that runs `onAction` when pressed.
    void show(const QString& text, const QString& action, Action onAction,
        std::chrono::milliseconds duration = std::chrono::milliseconds(6000));
    // A message whose action (its label already translated) undoes what was just done.
    void showUndo(const QString& text, const QString& action, Action onUndo);

    // The user pressed the shown message's action, or closed the message.
    Q_INVOKABLE void triggerAction();
    Q_INVOKABLE void dismiss();

signals:
    void currentChanged();

private:
    struct Message {
        QString text;
        QString action;
        Action onAction;
        std::chrono::milliseconds duration { kShortTime };
        bool undoes = false;
    };
    void enqueue(Message message);
    void next();

    std::deque<Message> _waiting;
    Message _current;
    bool _showing = false;
    QTimer _timer;
};

} // namespace elvane
