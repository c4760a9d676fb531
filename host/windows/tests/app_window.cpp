// Watches and works the real app's window from another Windows process of the same Wine session,
// as the desktop would: the tests of the Qt build ask it whether the window is up, close it, and
// minimise it to see a second start bring it back. Every wait is bounded by the SECONDS given.
//   app_window shown SECONDS     the window titled "TALVEN Elvane" is on screen
//   app_window close             asks it to close, as its title bar's × does
//   app_window minimize SECONDS  minimises it and waits until it is
//   app_window restored SECONDS  it is on screen and not minimised
// Exit code 0 when the condition was met, 1 when not in time, 2 for a wrong command line.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

HWND appWindow()
{
    return FindWindowW(nullptr, L"TALVEN Elvane");
}

bool within(int seconds, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

bool onScreen(HWND window)
{
    return window != nullptr && IsWindowVisible(window) && !IsIconic(window);
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    const int seconds = argc > 2 ? _wtoi(argv[2]) : 0;
    if (command == L"shown" || command == L"restored")
        return within(seconds, [] { return onScreen(appWindow()); }) ? 0 : 1;
    if (command == L"close") {
        HWND window = appWindow();
        return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (command == L"minimize") {
        HWND window = appWindow();
        if (window == nullptr)
            return 1;
        ShowWindow(window, SW_MINIMIZE);
        return within(seconds, [window] { return IsIconic(window) != FALSE; }) ? 0 : 1;
    }
    std::fwprintf(stderr, L"app_window: unknown command %ls\n", command.c_str());
    return 2;
}
