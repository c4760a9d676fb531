#include "engine_window.h"

#include "url_launcher_plugin.h"

#include <iostream>
#include <utility>

namespace elvane::desk {

EngineWindow::EngineWindow(EmbeddingLibrary& library, EngineProject project)
    : Win32Window(library)
    , _project(std::move(project))
{
}

EngineWindow::~EngineWindow()
{
    // The base destructor can no longer reach this class's on-destroy.
    releaseController();
}

bool EngineWindow::onCreate()
{
    if (!Win32Window::onCreate())
        return false;

    const RECT frame = clientArea();
    Engine* engine = library().createEngine(_project);
    if (engine == nullptr)
        return false;
    _controller = library().createViewController(frame.right - frame.left, frame.bottom - frame.top, engine);
    if (_controller == nullptr) {
        std::cerr << "Failed to create view controller." << std::endl;
        library().destroyEngine(engine);
        return false;
    }
    _engine = engine;
    View* view = library().controllerView(_controller);
    HWND content = view != nullptr ? library().viewNativeWindow(view) : nullptr;
    if (content == nullptr)
        return false;

    registerUrlLauncherPlugin(library().pluginRegistrar(_engine, urlLauncherPluginName));
    setChildContent(content);

    HWND window = handle();
    library().setNextFrameCallback(_engine, [window] { ShowWindow(window, SW_SHOWNORMAL); });
    // The first frame may have been drawn before the callback was in place.
    library().forceRedraw(_controller);
    return true;
}

void EngineWindow::onDestroy()
{
    releaseController();
    Win32Window::onDestroy();
}

void EngineWindow::releaseController()
{
    if (_controller == nullptr)
        return;
    ViewController* controller = std::exchange(_controller, nullptr);
    _engine = nullptr;
    library().destroyViewController(controller);
}

LRESULT EngineWindow::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The engine sees every message first; a close reaches the app's exit request here, while
    // the window still exists.
    if (_controller != nullptr) {
        if (const auto result = library().handleTopLevelMessage(_controller, window, message, wparam, lparam))
            return *result;
    }
    if (message == WM_FONTCHANGE && _engine != nullptr)
        library().reloadSystemFonts(_engine);
    return Win32Window::messageHandler(window, message, wparam, lparam);
}

} // namespace elvane::desk
