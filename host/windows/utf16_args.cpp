/*
 * Turns a Windows command line into UTF-8 strings: the shell's splitter cuts it up, then each
 * piece is measured, converted and collected.
 */
#include "utf16_args.h"

#include <windows.h>

#include <shellapi.h>

namespace elvane::desk {

std::string utf8FromUtf16(const wchar_t* text)
{
    if (text == nullptr)
        return {};
    // An explicit length, unlike -1, keeps the terminating null out of the byte count.
    const int units = static_cast<int>(wcsnlen(text, maxArgumentUnits));
    if (units == 0)
        return {};
    // WC_ERR_INVALID_CHARS makes an unpaired surrogate fail instead of turning into U+FFFD.
    const int bytes
        = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string utf8(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, utf8.data(), bytes, nullptr, nullptr)
        != bytes)
        return {};
    return utf8;
}

std::vector<std::string> entryPointArguments(const wchar_t* commandLine)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
    if (arguments == nullptr)
        return {};
    std::vector<std::string> converted;
    // Index 0 is the program path. An argument that fails to convert stays as an empty string, so
    // later ones keep their positions.
    for (int i = 1; i < count; ++i)
        converted.push_back(utf8FromUtf16(arguments[i]));
    LocalFree(arguments);
    return converted;
}

} // namespace elvane::desk
