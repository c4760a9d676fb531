#pragma once

// A small table-driven test harness for the Windows test programs, which cannot use QtTest (there
// is no Qt for Windows to link). Each case runs once per named row; a failed check ends its row.
// The closing line is "N passed, N failed".

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace check {

struct Failure {
    std::string message;
};

struct Case {
    std::string name;
    std::function<void()> run;
};

inline std::vector<Case>& cases()
{
    static std::vector<Case> all;
    return all;
}

template <typename T> std::string show(const T& value)
{
    std::ostringstream text;
    if constexpr (std::is_same_v<T, std::string>)
        text << '"' << value << '"';
    else
        text << value;
    return text.str();
}

template <typename A, typename E>
void equal(const A& actual, const E& expected, const char* actualText, const char* file, int line)
{
    if (actual == expected)
        return;
    throw Failure { std::string(file) + ":" + std::to_string(line) + ": " + actualText + " is " + show(actual)
        + ", expected " + show(expected) };
}

inline void truth(bool value, const char* text, const char* file, int line)
{
    if (!value)
        throw Failure { std::string(file) + ":" + std::to_string(line) + ": not true: " + text };
}

// Registers `run` as case `name`.
inline bool add(std::string name, std::function<void()> run)
{
    cases().push_back({ std::move(name), std::move(run) });
    return true;
}

// Registers one case per row: `run(row)` under "name/row.name".
template <typename Row> bool table(const std::string& name, std::vector<Row> rows, void (*run)(const Row&))
{
    for (const Row& row : rows)
        add(name + "/" + row.name, [run, row] { run(row); });
    return true;
}

// Runs every case, or those whose name begins with `only`.
inline int runAll(const std::string& only = {})
{
    int passed = 0;
    int failed = 0;
    for (const Case& testCase : cases()) {
        if (testCase.name.rfind(only, 0) != 0)
            continue;
        try {
            testCase.run();
            ++passed;
            std::printf("PASS   %s\n", testCase.name.c_str());
        } catch (const Failure& failure) {
            ++failed;
            std::printf("FAIL!  %s\n       %s\n", testCase.name.c_str(), failure.message.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace check

#define CHECK_EQ(actual, expected) ::check::equal((actual), (expected), #actual, __FILE__, __LINE__)
#define CHECK(condition) ::check::truth((condition), #condition, __FILE__, __LINE__)
