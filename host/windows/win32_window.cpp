/*
 * Ties a Win32 window to a C++ object. create passes `this` through CreateWindowW, windowProcedure
 * stores it in the window's user data at WM_NCCREATE, and later messages go from there to the
 * virtual messageHandler. Destruction starts either from destroy or from WM_DESTROY; both clear
 * _window first, so the window is destroyed once. The shared window class is registered on demand
 * and given up when the last object goes.
 */
#include "win32_window.h"

#include "embedding.h"
#include "title_bar_theme.h"

namespace elvane::desk {

namespace {

constexpr const wchar_t* windowClassName = L"DESK_RUNNER_WIN32_WINDOW";
constexpr UINT defaultDpi = USER_DEFAULT_SCREEN_DPI;

// Counts Win32Window objects, including those that have no window at the moment.
int liveWindowCount = 0;
bool windowClassRegistered = false;

void registerWindowClass(WNDPROC procedure)
{
    if (windowClassRegistered)
        return;
    WNDCLASSW windowClass {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(101));
    windowClass.lpszClassName = windowClassName;
    // A failed registration leaves the flag false, so the next create tries again.
    windowClassRegistered = RegisterClassW(&windowClass) != 0;
}

void unregisterWindowClass()
{
    // Fails while a window of the class still exists (inside its destroy message); the
    // outer destroy then tries again.
    if (UnregisterClassW(windowClassName, GetModuleHandleW(nullptr)))
        windowClassRegistered = false;
}

// Lets the frame scale with the DPI on systems that offer it, without needing it to link.
void enableFrameDpiScaling(HWND window)
{
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (user32 == nullptr)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr)
        enable(window);
    FreeLibrary(user32);
}

Win32Window* windowObjectOf(HWND window)
{
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

} // namespace

int scaledToDpi(int logical, UINT dpi)
{
    // The ratio is taken in double because integer division would lose it: at 120 dpi it is 1.25,
    // not 1, so 10 becomes 12.5 and then 12.
    return static_cast<int>(logical * (static_cast<double>(dpi) / defaultDpi));
}

void bringWindowToFront(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

Win32Window::Win32Window(EmbeddingLibrary& library)
    : _library(library)
{
    ++liveWindowCount;
}

Win32Window::~Win32Window()
{
    // Counted down before destroy, so the last object finds zero there and unregisters the class.
    // The derived part is already gone here, so destroy reaches the base onDestroy, not an
    // override.
    --liveWindowCount;
    destroy();
}

bool Win32Window::create(const std::wstring& title, Point origin, Size size)
{
    // A second create replaces the window. This also calls onDestroy before the first window
    // exists, so overrides must cope with having nothing to release.
    destroy();
    registerWindowClass(windowProcedure);

    const POINT target { origin.x, origin.y };
    // The unscaled origin picks the monitor, whose DPI then scales both position and size.
    const UINT dpi = _library.monitorDpi(MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST));
    HWND window = CreateWindowW(windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
        scaledToDpi(origin.x, dpi), scaledToDpi(origin.y, dpi), scaledToDpi(size.width, dpi),
        scaledToDpi(size.height, dpi), nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr)
        return false;
    applyTitleBarTheme(window);
    // _window was set during CreateWindowW, so onCreate can already use handle().
    return onCreate();
}

void Win32Window::destroy()
{
    // Runs again in the nested call that DestroyWindow causes, so an override must tolerate
    // repeated calls.
    onDestroy();
    if (_window != nullptr) {
        HWND window = _window;
        // Cleared first because DestroyWindow sends WM_DESTROY before it returns; the destroy
        // called from there then skips this block.
        _window = nullptr;
        DestroyWindow(window);
    }
    _childContent = nullptr;
    if (liveWindowCount == 0)
        unregisterWindowClass();
}

void Win32Window::setChildContent(HWND content)
{
    _childContent = content;
    SetParent(content, _window);
    // The content is fitted here because WM_SIZE only does so at the next resize.
    const RECT frame = clientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(_childContent);
}

RECT Win32Window::clientArea() const
{
    RECT frame {};
    GetClientRect(_window, &frame);
    return frame;
}

LRESULT CALLBACK Win32Window::windowProcedure(
    HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Messages that arrive before this one find no object and get the default handling. This one
    // goes on to DefWindowProcW as well, since creation stops unless it returns TRUE.
    if (message == WM_NCCREATE) {
        auto* creation = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* object = static_cast<Win32Window*>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        enableFrameDpiScaling(window);
        object->_window = window;
    } else if (Win32Window* object = windowObjectOf(window)) {
        return object->messageHandler(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // When the user closes the window, _window is still set here; clearing it keeps destroy
        // from calling DestroyWindow a second time.
        _window = nullptr;
        destroy();
        if (_quitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // The system's rectangle is already scaled for the new DPI; the size change brings
        // WM_SIZE, which refits the content.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        if (_childContent != nullptr) {
            const RECT frame = clientArea();
            MoveWindow(_childContent, frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, TRUE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (_childContent != nullptr)
            SetFocus(_childContent);
        return 0;
    // Serves only as a cue to read the app mode again; the colour it carries is not used.
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace elvane::desk
