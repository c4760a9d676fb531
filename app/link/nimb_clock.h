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

} // namespace elvane
