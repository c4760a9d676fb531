// A stand-in for the UI engine, so the runner can be built and run where the toolkit's Windows
// embedding is not available. Its view is a plain child window that "draws" its first frame a
// moment after a redraw is asked for. It writes what it sees, one line per event, to the file
// named by ELVANE_TEST_ENGINE_REPORT; ELVANE_TEST_ENGINE_FAIL=engine or =view makes that step fail.
// A posted message (WM_APP + 1) to its view plays the app's "another start asked for us".

#include "embedding.h"
#include "url_launcher_plugin.h"
#include "win32_window.h"

#include <shellscalingapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace elvane::desk {

// Every handle leads to the next: the controller holds the engine and the view, the registrar
// points back to its engine, and the view's window carries the engine pointer in its user data. A
// redraw request only starts a timer on that window. When the timer fires in the message loop, the
// window procedure paints and runs the callback waiting in the engine. Engine and controller are
// plain heap objects, so each needs its matching destroy call, and the engine must outlive the
// view window that points to it.
struct PluginRegistrar {
    Engine* engine = nullptr;
};

struct Engine {
    PluginRegistrar registrar;
    // Empty while no callback is waiting; drawFrame empties it before the call, so one
    // registration runs at most once.
    std::function<void()> nextFrame;
};

struct View {
    HWND window = nullptr;
};

struct ViewController {
    // Owning: destroyViewController ends the engine along with the controller.
    Engine* engine = nullptr;
    View view;
};

namespace {

constexpr UINT_PTR frameTimer = 1;
constexpr UINT frameDelayMs = 200;
constexpr UINT anotherStartMessage = WM_APP + 1;

// Gives an empty string for an unset variable and for one that does not fit. The buffer takes 1023
// characters plus the terminator; for a longer value the call returns the size it needs, at least
// 1025, which fails the range test.
std::wstring environment(const wchar_t* name)
{
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    return length > 0 && length < std::size(value) ? std::wstring(value, length) : std::wstring();
}

// Opens, appends and closes on each call, so lines already written survive an abrupt end of the
// program. Without a path, or when the file cannot be opened, the event is dropped silently.
void report(const char* format, ...)
{
    const std::wstring path = environment(L"ELVANE_TEST_ENGINE_REPORT");
    if (path.empty())
        return;
    FILE* file = _wfopen(path.c_str(), L"a");
    if (file == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

bool failing(const wchar_t* step)
{
    return environment(L"ELVANE_TEST_ENGINE_FAIL") == step;
}

// Two lowercase digits per byte, so spaces or line breaks in an argument cannot split the report
// line: the bytes C3 A9 become "c3a9". An empty argument becomes "-" and still holds its place.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Unsigned, because a byte from 0x80 up could be negative as a plain char and index before the
    // digits.
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text.empty() ? "-" : text;
}

int visible(HWND window)
{
    return IsWindowVisible(GetAncestor(window, GA_ROOT)) ? 1 : 0;
}

void drawFrame(HWND window, Engine& engine)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (!engine.nextFrame)
        return;
    // Taken out before it is called, so a callback that registers another one does not have its
    // registration wiped afterwards.
    auto callback = std::move(engine.nextFrame);
    engine.nextFrame = nullptr;
    const int before = visible(window);
    callback();
    report("first-frame visible-before=%d visible-after=%d", before, visible(window));
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Still null for the messages that arrive while CreateWindowW runs, since createView stores
    // the pointer only afterwards.
    auto* engine = reinterpret_cast<Engine*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_TIMER:
        if (wparam == frameTimer && engine != nullptr) {
            // Windows timers repeat; stopping it here makes each request yield a single frame.
            KillTimer(window, frameTimer);
            drawFrame(window, *engine);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC context = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(0x14, 0x10, 0x24));
        FillRect(context, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case anotherStartMessage:
        report("bring-to-front");
        bringWindowToFront(GetAncestor(window, GA_ROOT));
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

HWND createView(int width, int height, Engine* engine)
{
    // A static local, so the class is registered once however many views are made.
    static const ATOM viewClass = [] {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = viewProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = L"ElvaneTestEngineView";
        return RegisterClassW(&windowClass);
    }();
    // Parked under the message-only parent until the runner re-parents it.
    HWND view = CreateWindowW(MAKEINTATOM(viewClass), L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
        HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (view != nullptr)
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return view;
}

class TestEngineLibrary final : public EmbeddingLibrary {
public:
    Engine* createEngine(const EngineProject& project) override
    {
        std::string arguments;
        for (const std::string& argument : project.entryPointArguments) {
            arguments += ' ';
            arguments += hex(argument);
        }
        // Written before the failure switch is read, so a start made to fail still reports its
        // arguments. For "a" and an empty argument the line is "engine-arguments count=2 61 -".
        report("engine-arguments count=%zu%s", project.entryPointArguments.size(), arguments.c_str());
        if (failing(L"engine"))
            return nullptr;
        auto* engine = new Engine;
        engine->registrar.engine = engine;
        return engine;
    }

    ViewController* createViewController(int width, int height, Engine* engine) override
    {
        // Returns before anything takes the engine, which therefore stays the caller's to destroy.
        if (engine == nullptr || failing(L"view"))
            return nullptr;
        HWND view = createView(width, height, engine);
        if (view == nullptr)
            return nullptr;
        SetTimer(view, frameTimer, frameDelayMs, nullptr);
        return new ViewController { engine, View { view } };
    }

    View* controllerView(ViewController* controller) override { return &controller->view; }

    HWND viewNativeWindow(View* view) override { return view->window; }

    std::optional<LRESULT> handleTopLevelMessage(
        ViewController*, HWND window, UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_CLOSE)
            report("exit-request window-exists=%d", IsWindow(window) ? 1 : 0);
        // No value even for a close, so the runner's own handling of the message goes on.
        return std::nullopt;
    }

    PluginRegistrar* pluginRegistrar(Engine* engine, const char* pluginName) override
    {
        report("registrar %s", pluginName);
        return &engine->registrar;
    }

    void setNextFrameCallback(Engine* engine, std::function<void()> callback) override
    {
        engine->nextFrame = std::move(callback);
    }

    void forceRedraw(ViewController* controller) override
    {
        // Same window and timer id as in createViewController, so a pending timer is replaced and
        // its delay starts afresh; no second frame is queued.
        SetTimer(controller->view.window, frameTimer, frameDelayMs, nullptr);
    }

    void reloadSystemFonts(Engine*) override { report("reload-fonts"); }

    UINT monitorDpi(HMONITOR monitor) override
    {
        UINT dpiX = USER_DEFAULT_SCREEN_DPI;
        UINT dpiY = USER_DEFAULT_SCREEN_DPI;
        if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
            return USER_DEFAULT_SCREEN_DPI;
        return dpiX;
    }

    void resynchronizeOutputStreams() override { report("resynchronize-output"); }

    void destroyViewController(ViewController* controller) override
    {
        // Looked up first, because the top-level window cannot be found from the view once the
        // view is destroyed.
        HWND root = GetAncestor(controller->view.window, GA_ROOT);
        report("controller-destroyed window-exists=%d", IsWindow(root) ? 1 : 0);
        // The window goes before the engine, as its procedure would otherwise be left with a
        // pointer to a deleted engine.
        DestroyWindow(controller->view.window);
        destroyEngine(controller->engine);
        delete controller;
    }

    void destroyEngine(Engine* engine) override
    {
        report("engine-destroyed");
        delete engine;
    }
};

} // namespace

EmbeddingLibrary& embeddingLibrary()
{
    static TestEngineLibrary library;
    return library;
}

void registerUrlLauncherPlugin(PluginRegistrar* registrar)
{
    // Writes 1 only when the registrar leads back to an engine; a null registrar is reported as 0.
    report("plugin-registered url-launcher engine=%d", registrar != nullptr && registrar->engine != nullptr);
}

} // namespace elvane::desk
