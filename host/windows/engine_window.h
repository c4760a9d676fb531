#pragma once

#include "embedding.h"
#include "win32_window.h"

namespace elvane::desk {

// The top-level window that hosts the engine's view: starts the engine with the project when it
// is created, shows itself on the engine's first frame and shuts the engine down with itself.
class EngineWindow : public Win32Window {
public:
    EngineWindow(EmbeddingLibrary& library, EngineProject project);
    ~EngineWindow() override;

protected:
    LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool onCreate() override;
    void onDestroy() override;

private:
    void releaseController();

    EngineProject _project;
    ViewController* _controller = nullptr; // owns _engine
    Engine* _engine = nullptr;
};

} // namespace elvane::desk
