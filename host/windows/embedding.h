#pragma once

// The runner's view of the UI engine: the few operations it needs from the toolkit's Windows
// embedding, and nothing else. The program links exactly one implementation; `embeddingLibrary()`
// hands it out.

#include "engine_project.h"

#include <windows.h>

#include <functional>
#include <optional>

namespace elvane::desk {

// Handles owned by the implementation; the runner only passes them back.
struct Engine;
struct ViewController;
struct View;
struct PluginRegistrar;

class EmbeddingLibrary {
public:
    virtual ~EmbeddingLibrary() = default;

    // Null when the engine cannot be made from `project`.
    virtual Engine* createEngine(const EngineProject& project) = 0;
    // On success the controller owns `engine` and the engine starts the app; on failure (null) the
    // engine stays the caller's.
    virtual ViewController* createViewController(int width, int height, Engine* engine) = 0;
    virtual View* controllerView(ViewController* controller) = 0;
    virtual HWND viewNativeWindow(View* view) = 0;
    // Offers a message of the top-level window to the controller; a value means it was consumed
    // and is the message's result.
    virtual std::optional<LRESULT> handleTopLevelMessage(
        ViewController* controller, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
        = 0;
    virtual PluginRegistrar* pluginRegistrar(Engine* engine, const char* pluginName) = 0;
    // Called once, on the UI thread, after the next frame has been drawn.
    virtual void setNextFrameCallback(Engine* engine, std::function<void()> callback) = 0;
    virtual void forceRedraw(ViewController* controller) = 0;
    virtual void reloadSystemFonts(Engine* engine) = 0;
    virtual UINT monitorDpi(HMONITOR monitor) = 0;
    // After a console has been attached, so the engine's own output reaches it too.
    virtual void resynchronizeOutputStreams() = 0;
    // Also shuts down the engine the controller owns.
    virtual void destroyViewController(ViewController* controller) = 0;
    virtual void destroyEngine(Engine* engine) = 0;
};

// The implementation this program was built with.
EmbeddingLibrary& embeddingLibrary();

} // namespace elvane::desk
