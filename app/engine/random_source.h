#pragma once

namespace elvane {

// Where casts take their chance from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to n - 1, uniformly. n >= 1.
    virtual int choice(int n) = 0;
};

// The platform's cryptographically secure generator (getrandom on Linux, the system generator
// on Windows): the one the app casts with.
class SecureRandomSource final : public RandomSource {
public:
    int choice(int n) override;
};

} // namespace elvane
