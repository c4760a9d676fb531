// The engine over our Qt app. The app's QQuickView lives inside a plain child window (the view's
// native window), which the runner places in its top-level window; Qt knows that window as the
// view's foreign parent. Qt's own events arrive through the runner's message loop. Built only where
// Qt for Windows is found.

#include "elvane_app.h"
#include "embedding.h"
#include "main.h"
#include "url_launcher_plugin.h"
#include "win32_window.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

#include <QCloseEvent>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>
#include <string_view>

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

namespace elvane::desk {

struct PluginRegistrar {
    Engine* engine = nullptr;
};

struct Engine {
    EngineProject project;
    std::string programName;
    char* argv[2] = { nullptr, nullptr };
    int argc = 1; // QGuiApplication keeps a reference to it
    std::unique_ptr<QGuiApplication> application;
    PluginRegistrar registrar;
    ViewController* controller = nullptr; // the controller that owns this engine, once there is one
};

struct View {
    HWND host = nullptr;
    std::unique_ptr<QWindow> hostWindow; // the foreign window Qt sees as the view's parent
    std::unique_ptr<QQuickView> quick;
    bool sceneReady = false; // the app's first scene is complete
};

struct ViewController {
    std::unique_ptr<Engine> engine;
    View view;
};

namespace {

std::string programName()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return QString::fromWCharArray(path).toStdString();
}

// Keeps the Qt window over the whole host and hands it the keyboard focus the runner gives the host.
LRESULT CALLBACK hostProcedure(HWND host, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND quick = GetWindow(host, GW_CHILD);
    switch (message) {
    case WM_SIZE:
        if (quick != nullptr)
            MoveWindow(quick, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (quick != nullptr)
            SetFocus(quick);
        return 0;
    default:
        return DefWindowProcW(host, message, wparam, lparam);
    }
}

HWND createHost(int width, int height)
{
    static const ATOM hostClass = [] {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = hostProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = L"ElvaneQtViewHost";
        return RegisterClassW(&windowClass);
    }();
    // Parked under the message-only parent until the runner re-parents it.
    return CreateWindowW(MAKEINTATOM(hostClass), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
        height, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Shows the view once the app's first scene is complete and the runner has placed the host in
// its window, whichever comes last: the view's native window is made on the first show, and it
// should be made where it is going to live, not under the parked host.
// The runner shows its own window with the first frame, but Qt draws only into a window that is
// on screen. So that window goes on screen cloaked (the desktop composes it but shows nothing of
// it) and is uncloaked with the first frame, when the runner's own show follows.
void showWhenPlaced(View& view)
{
    QQuickView& quick = *view.quick;
    HWND topLevel = GetAncestor(view.host, GA_ROOT);
    if (!view.sceneReady || quick.isVisible() || topLevel == nullptr || topLevel == view.host)
        return;
    quick.show();
    RECT client {};
    GetClientRect(view.host, &client);
    MoveWindow(reinterpret_cast<HWND>(quick.winId()), 0, 0, client.right, client.bottom, TRUE);
    if (IsWindowVisible(topLevel))
        return;
    BOOL cloaked = TRUE;
    DwmSetWindowAttribute(topLevel, DWMWA_CLOAK, &cloaked, sizeof cloaked);
    ShowWindow(topLevel, SW_SHOWNORMAL);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        &quick, &QQuickWindow::frameSwapped, &quick,
        [topLevel, connection] {
            QObject::disconnect(*connection);
            BOOL uncloaked = FALSE;
            DwmSetWindowAttribute(topLevel, DWMWA_CLOAK, &uncloaked, sizeof uncloaked);
        },
        Qt::QueuedConnection);
}

QStringList appArguments(const Engine& engine)
{
    // Built here rather than by Qt, which would decode them in the local code page.
    QStringList arguments { QString::fromStdString(engine.programName) };
    for (const std::string& argument : engine.project.entryPointArguments)
        arguments << QString::fromStdString(argument);
    return arguments;
}

class QtEmbedding final : public EmbeddingLibrary {
public:
    Engine* createEngine(const EngineProject& project) override
    {
        auto engine = std::make_unique<Engine>();
        engine->project = project;
        engine->programName = programName();
        engine->argv[0] = engine->programName.data();
        engine->application = std::make_unique<QGuiApplication>(engine->argc, engine->argv);
        // The runner's message loop ends the program when its window is closed.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        elvane::prepareToolkit();
        engine->registrar.engine = engine.get();
        return engine.release();
    }

    ViewController* createViewController(int width, int height, Engine* engine) override
    {
        HWND host = createHost(width, height);
        if (host == nullptr)
            return nullptr;
        auto controller = std::make_unique<ViewController>();
        controller->engine.reset(engine);
        engine->controller = controller.get();
        controller->view.host = host;
        controller->view.hostWindow.reset(QWindow::fromWinId(reinterpret_cast<WId>(host)));
        controller->view.quick = std::make_unique<QQuickView>(controller->view.hostWindow.get());
        QQuickView* quick = controller->view.quick.get();
        // Shown once the app's first scene is complete, so its first frame is a whole one.
        View* view = &controller->view;
        QCoro::connect(elvane::appMain(*quick, appArguments(*engine)), quick, [view, quick, host](int) {
            if (quick->source().isEmpty()) {
                // The app already runs on these preferences and came forward: this runner ends
                // before its window is ever shown.
                PostQuitMessage(0);
                return;
            }
            if (elvane::ElvaneApp::exists()) {
                QObject::connect(&elvane::ElvaneApp::current(), &elvane::ElvaneApp::activationRequested,
                    quick, [host] { bringWindowToFront(GetAncestor(host, GA_ROOT)); });
            }
            view->sceneReady = true;
            showWhenPlaced(*view);
        });
        return controller.release();
    }

    View* controllerView(ViewController* controller) override { return &controller->view; }

    HWND viewNativeWindow(View* view) override { return view->host; }

    std::optional<LRESULT> handleTopLevelMessage(
        ViewController* controller, HWND, UINT message, WPARAM, LPARAM) override
    {
        if (message != WM_CLOSE)
            return std::nullopt;
        // The app's exit request: its window hears of the close while everything still
        // exists, and may refuse it.
        QCloseEvent close;
        QCoreApplication::sendEvent(controller->view.quick.get(), &close);
        if (!close.isAccepted())
            return 0;
        return std::nullopt;
    }

    PluginRegistrar* pluginRegistrar(Engine* engine, const char* pluginName) override
    {
        return std::string_view(pluginName) == urlLauncherPluginName ? &engine->registrar : nullptr;
    }

    void setNextFrameCallback(Engine* engine, std::function<void()> callback) override
    {
        if (engine->controller == nullptr)
            return;
        QQuickView* quick = engine->controller->view.quick.get();
        auto pending = std::make_shared<std::function<void()>>(std::move(callback));
        // frameSwapped comes from the render thread; the callback belongs on the UI thread.
        QObject::connect(
            quick, &QQuickWindow::frameSwapped, quick,
            [pending] {
                if (!*pending)
                    return;
                auto callback = std::move(*pending);
                *pending = nullptr;
                callback();
            },
            Qt::QueuedConnection);
        // The runner asks for the first frame once it has placed the view in its window.
        showWhenPlaced(engine->controller->view);
    }

    void forceRedraw(ViewController* controller) override { controller->view.quick->update(); }

    void reloadSystemFonts(Engine* engine) override
    {
        // The system tells only top-level windows; Qt's platform layer learns of it through its
        // own window, which is a child here.
        if (engine->controller == nullptr)
            return;
        QQuickView* quick = engine->controller->view.quick.get();
        if (quick->handle() != nullptr)
            SendMessageW(reinterpret_cast<HWND>(quick->winId()), WM_FONTCHANGE, 0, 0);
    }

    UINT monitorDpi(HMONITOR monitor) override
    {
        UINT dpiX = USER_DEFAULT_SCREEN_DPI;
        UINT dpiY = USER_DEFAULT_SCREEN_DPI;
        if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
            return USER_DEFAULT_SCREEN_DPI;
        return dpiX;
    }

    // Qt writes through the C runtime's streams, which the runner has already reopened.
    void resynchronizeOutputStreams() override { }

    void destroyViewController(ViewController* controller) override
    {
        controller->view.quick.reset();
        controller->view.hostWindow.reset();
        DestroyWindow(controller->view.host);
        destroyEngine(controller->engine.release());
        delete controller;
    }

    void destroyEngine(Engine* engine) override { delete engine; }
};

} // namespace

EmbeddingLibrary& embeddingLibrary()
{
    static QtEmbedding library;
    return library;
}

void registerUrlLauncherPlugin(PluginRegistrar*)
{
    // Nothing to connect: the app makes its own launcher over the system's handlers when it
    // starts on the desktop's services (appMain), as it does on Linux.
}

} // namespace elvane::desk
