#pragma once

#include <string>
#include <vector>

namespace elvane::desk {

// The longest argument read, in UTF-16 units: the longest command line Windows accepts.
inline constexpr int maxArgumentUnits = 32767;

// `text` as UTF-8, reading at most `maxArgumentUnits` units; empty when it is not valid UTF-16.
std::string utf8FromUtf16(const wchar_t* text);

// The arguments of `commandLine` after the program path, split by the Windows rules and each
// converted with `utf8FromUtf16`, so an argument is never dropped. Empty when it cannot be split.
std::vector<std::string> entryPointArguments(const wchar_t* commandLine);

} // namespace elvane::desk
