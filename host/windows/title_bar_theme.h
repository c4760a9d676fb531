#pragma once

#include <windows.h>

#include <optional>

namespace elvane::desk {

// The user's app mode: AppsUseLightTheme of the current user, none when it cannot be read.
std::optional<DWORD> appsUseLightTheme();

// Dark title bar for light-theme value 0, light for any other; none leaves the window as it is.
std::optional<bool> darkTitleBarFor(std::optional<DWORD> lightThemeValue);

// Makes the frame of `window` follow the user's app mode.
void applyTitleBarTheme(HWND window);

} // namespace elvane::desk
