#pragma once

#include <windows.h>

#include <string>

namespace elvane::desk {

class EmbeddingLibrary;

// `logical` pixels on a monitor of `dpi` dots per inch, truncated to whole physical pixels.
int scaledToDpi(int logical, UINT dpi);

// Restores `window` when it is minimised and brings it to the foreground; the engine calls it
// when another start of the program asks for this one.
void bringWindowToFront(HWND window);

// A top-level window of our window class: DPI-scaled creation, the title-bar theme, a child
// content that fills it, and the message handling every window shares.
class Win32Window {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    explicit Win32Window(EmbeddingLibrary& library);
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden, at `origin` with `size` in logical pixels scaled to the DPI of the
    // monitor nearest to `origin`. False when there is no window or on-create fails.
    bool create(const std::wstring& title, Point origin, Size size);
    // Destroys the window; unregisters the window class once no window object is left.
    void destroy();

    void setChildContent(HWND content);
    // When set, destroying the window ends the message loop.
    void setQuitOnClose(bool quitOnClose) { _quitOnClose = quitOnClose; }
    HWND handle() const { return _window; }
    RECT clientArea() const;

protected:
    virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool onCreate() { return true; }
    virtual void onDestroy() { }

    EmbeddingLibrary& library() const { return _library; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

    bool _quitOnClose = false;
    HWND _window = nullptr;
    HWND _childContent = nullptr;
    EmbeddingLibrary& _library;
};

} // namespace elvane::desk
