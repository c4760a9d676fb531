#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace elvane {

// Tells the joiners of a shared task that its result is there.
class NimbTaskDone : public QObject {
    Q_OBJECT
signals:
    void done();
};

// One running piece of work that any number of callers can wait for: a task may be awaited
// once, so "once per process" work and joined requests go through this instead.
template <typename T> class SharedTask {
public:
    SharedTask() = default;

    static SharedTask start(QCoro::Task<T> task)
    {
        SharedTask shared;
        shared._state = std::make_shared<State>();
        drive(std::move(task), shared._state); // runs on by itself; its handle is not needed
        return shared;
    }

    bool isStarted() const { return bool(_state); }
    bool isFinished() const { return _state && _state->result.has_value(); }

    // The task's result, at once when it has finished. Only for a started task.
    QCoro::Task<T> join() const
    {
        const auto state = _state; // keeps the result alive for this caller
        if (!state->result)
            co_await qCoro(&state->done, &NimbTaskDone::done);
        // A copy of its own for every caller: the task library moves from an lvalue handed to
        // co_return, which would empty the shared result for the callers after this one.
        T result = *state->result;
        co_return result;
    }

private:
    struct State {
        std::optional<T> result;
        NimbTaskDone done;
    };

    static QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        state->result = co_await std::move(task);
        emit state->done.done();
    }

    std::shared_ptr<State> _state;
};

} // namespace elvane
