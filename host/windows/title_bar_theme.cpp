/*
 * Reads the current user's light-theme setting from the registry, turns it into a dark-or-light
 * choice and hands that to the desktop window manager for one window's frame. Nothing is cached,
 * so applyTitleBarTheme acts on the setting as it stands at the call.
 */
#include "title_bar_theme.h"

#include <dwmapi.h>

namespace elvane::desk {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD immersiveDarkModeAttribute = 20;

} // namespace

std::optional<DWORD> appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER,
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme",
        RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<bool> darkTitleBarFor(std::optional<DWORD> lightThemeValue)
{
    if (!lightThemeValue)
        return std::nullopt;
    return *lightThemeValue == 0;
}

void applyTitleBarTheme(HWND window)
{
    const std::optional<bool> dark = darkTitleBarFor(appsUseLightTheme());
    if (!dark)
        return;
    // The attribute takes a four-byte BOOL, so the one-byte bool cannot be passed directly.
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &enable, sizeof(enable));
}

} // namespace elvane::desk
