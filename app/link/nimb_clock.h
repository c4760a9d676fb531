#pragma once

#include <QDateTime>

namespace elvane {

// The wall clock as the family layer reads it (minute stamps, profile stamps).
class NimbClock {
public:
    virtual ~NimbClock() = default;
    // Milliseconds since the Unix epoch.
    virtual qint64 nowMs() const = 0;
};

class SystemClock final : public NimbClock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

// A clock that shows what it is told; for tests.
class ManualClock final : public NimbClock {
public:
    explicit ManualClock(qint64 ms = 0)
        : ms(ms)
    {
    }
    qint64 nowMs() const override { return ms; }

    qint64 ms;
};

} // namespace elvane
