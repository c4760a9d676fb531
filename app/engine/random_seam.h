#pragma once

#include <functional>

namespace elvane::testing {

// Replaces the secure random source for the lifetime of this object. For tests only: the
// app never constructs one, so every cast it makes draws from the operating system.
class ScopedRandomSource {
public:
    using Source = std::function<int(int n)>; // gives a number from 0 to n - 1
    explicit ScopedRandomSource(Source source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    Source _previous;
};

} // namespace elvane::testing
