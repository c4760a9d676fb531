// The runner's logic, run under Wine: DPI arithmetic, argument conversion, the title-bar theme, and
// the window's creation and message table driven through the embedding interface by a recording
// engine. Wants the recording dwmapi.dll beside it (WINEDLLOVERRIDES=dwmapi=n).

#include "check.h"
#include "embedding.h"
#include "engine_window.h"
#include "title_bar_theme.h"
#include "url_launcher_plugin.h"
#include "utf16_args.h"
#include "win32_window.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

namespace elvane::desk {
// These four types are defined empty so that RecordingLibrary can hold real objects. It only hands
// out their addresses, so no members are needed.
struct Engine { };
struct ViewController { };
struct View { };
struct PluginRegistrar { };
} // namespace elvane::desk

using namespace elvane::desk;

namespace {

// Written by registerUrlLauncherPlugin at the end of the file. The creation case compares it with
// the library's own registrar to see that the right one was passed on.
PluginRegistrar* registeredWith = nullptr;

// An engine that records what the runner asks of it and answers as a test tells it.
class RecordingLibrary final : public EmbeddingLibrary {
public:
    // Removes a view that the window under test did not take down. In most cases it is gone by
    // now, and IsWindow also answers no for the null handle of a library that never made one.
    ~RecordingLibrary() override
    {
        if (IsWindow(view))
            DestroyWindow(view);
    }

    Engine* createEngine(const EngineProject&) override
    {
        // Noted before the answer is chosen, so an attempt that fails is in the list as well.
        // createViewController does the same.
        calls.push_back("create-engine");
        return noEngine ? nullptr : &engine;
    }
    ViewController* createViewController(int width, int height, Engine*) override
    {
        calls.push_back("create-controller " + std::to_string(width) + "x" + std::to_string(height));
        if (noController)
            return nullptr;
        // The view begins as a message-only window, outside the window under test. Finding it
        // later as a child of that window proves that the runner moved it there. When noController
        // is set, this point is not reached and view stays null.
        view = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
            nullptr, GetModuleHandleW(nullptr), nullptr);
        return &controller;
    }
    // Fails one step later than noController: the controller exists already, so the window has to
    // give it back.
    View* controllerView(ViewController*) override { return noView ? nullptr : &viewHandle; }
    HWND viewNativeWindow(View*) override { return view; }
    std::optional<LRESULT> handleTopLevelMessage(
        ViewController*, HWND window, UINT message, WPARAM, LPARAM) override
    {
        // IsWindow is asked while the message is being handled, so the text records whether the
        // window still existed when the engine heard of the close.
        if (message == WM_CLOSE)
            calls.push_back(std::string("close handed, window exists=") + (IsWindow(window) ? "yes" : "no"));
        // An empty optional means that the engine leaves the message to the window. Any stored
        // value ends the handling, 0 included, so consumed must be set along with consumedMessage.
        if (consumed && message == consumedMessage)
            return consumed;
        return std::nullopt;
    }
    PluginRegistrar* pluginRegistrar(Engine*, const char* pluginName) override
    {
        calls.push_back(std::string("registrar ") + pluginName);
        return &registrar;
    }
    void setNextFrameCallback(Engine*, std::function<void()> callback) override
    {
        calls.push_back("next-frame callback");
        // Kept and not called, so a test decides when the first frame happens and can look at the
        // window before it.
        nextFrame = std::move(callback);
    }
    void forceRedraw(ViewController*) override { calls.push_back("force redraw"); }
    void reloadSystemFonts(Engine*) override { calls.push_back("reload fonts"); }
    UINT monitorDpi(HMONITOR) override { return dpi; }
    void resynchronizeOutputStreams() override { calls.push_back("resynchronize"); }
    void destroyViewController(ViewController*) override
    {
        calls.push_back("destroy-controller");
        // The view goes with its controller, which lets the close case check that its handle is no
        // longer a window.
        DestroyWindow(view);
    }
    void destroyEngine(Engine*) override { calls.push_back("destroy-engine"); }

    // Compares the whole text, so a call recorded with details, such as a size, has to be asked
    // for with them.
    bool called(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Gives the position of the first such call, or the length of the list when there is none. A
    // call that never came thus sorts after all others, so an order check needs a separate check
    // that the later call happened.
    size_t indexOf(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    }

    // Read when the runner asks for the monitor's DPI, so a test that wants another scale sets it
    // before creating the window.
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    bool noEngine = false;
    bool noController = false;
    bool noView = false;
    UINT consumedMessage = 0;
    std::optional<LRESULT> consumed;
    std::vector<std::string> calls;
    std::function<void()> nextFrame;
    HWND view = nullptr;
    Engine engine;
    ViewController controller;
    View viewHandle;
    PluginRegistrar registrar;
};

// Screen coordinates. A failed call leaves zeros, which print as "0,0 0x0".
RECT windowRect(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    return rect;
}

// Writes position and size, so a failed comparison is readable: edges 100, 50, 1060, 590 give
// "100,50 960x540".
std::string text(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " "
        + std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// The child's rectangle in its parent's client coordinates.
RECT childRect(HWND child)
{
    RECT rect = windowRect(child);
    // The rectangle is mapped as its two corner points, hence the count of 2. The result can be
    // compared directly with the client area, whose origin is 0,0.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Brackets keep an empty item visible: one, an empty text and three give [one][][three].
std::string joined(const std::vector<std::string>& items)
{
    std::string all;
    for (const std::string& item : items)
        all += "[" + item + "]";
    return all;
}

// A window created at the standard origin and size over `library`, shown as on its first frame.
std::unique_ptr<EngineWindow> shownWindow(RecordingLibrary& library)
{
    // The window works on the caller's library, so that must outlive it. The cases declare the
    // library first, and C++ then destroys it last.
    auto window = std::make_unique<EngineWindow>(library, EngineProject {});
    CHECK(window->create(L"TALVEN Elvane", { 10, 10 }, { 1280, 720 }));
    // Calling an empty std::function would throw, so a callback that was never set is reported
    // here as a failed check.
    CHECK(static_cast<bool>(library.nextFrame));
    library.nextFrame();
    return window;
}

// --- Registry and the recording dwmapi.dll

const wchar_t* personalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Has a name of its own, apart from the probe's log, so the two test programs do not mix their
// records.
std::wstring dwmLog()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"elvane-runner-tests-dwm.log";
}

// The attribute calls recorded for `window` since the log was last cleared.
std::vector<std::string> dwmCalls(HWND window)
{
    // Handles are printed in the same hex form as the recording DLL uses. The closing space keeps
    // handle 1a from matching 1a0.
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "window=%llx ",
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    std::vector<std::string> lines;
    std::ifstream file(dwmLog().c_str());
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(std::strlen(prefix)));
    }
    return lines;
}

void clearDwmLog()
{
    // The DLL looks up the variable and opens the file anew on each call, so the log can be
    // deleted between calls, and a variable set in this process takes effect at once.
    DeleteFileW(dwmLog().c_str());
    SetEnvironmentVariableW(L"ELVANE_DWM_LOG", dwmLog().c_str());
}

// The three states the theme setting can be found in: no entry, a DWORD, or a string where a
// number is expected.
enum class Stored { absent, number, text };

void storeLightTheme(Stored kind, DWORD value)
{
    // The old entry goes first in each case, so absent needs nothing more and no value of the
    // other type is left over.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme");
    if (kind == Stored::number)
        RegSetKeyValueW(
            HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_DWORD, &value, sizeof value);
    if (kind == Stored::text) {
        // The size is in bytes and counts the closing null: "0" is two units, so 4 bytes.
        const std::wstring digits = std::to_wstring(value);
        RegSetKeyValueW(HKEY_CURRENT_USER, personalizeKey, L"AppsUseLightTheme", REG_SZ, digits.c_str(),
            static_cast<DWORD>((digits.size() + 1) * sizeof(wchar_t)));
    }
}

// The recorded calls are only seen when the stand-in, not Wine's own dwmapi, was loaded.
void requireRecordingDwm()
{
    HMODULE dwm = GetModuleHandleW(L"dwmapi.dll");
    wchar_t path[MAX_PATH] = L"";
    wchar_t program[MAX_PATH] = L"";
    // For a null module this call gives the path of the program itself, which also begins with the
    // folder. That is why the null handle is tested separately below.
    GetModuleFileNameW(dwm, path, MAX_PATH);
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::wstring loaded(path);
    // Cut before the last backslash. A DLL path that begins with this folder was loaded from
    // beside the program and not from the system folder.
    const std::wstring folder = std::wstring(program).substr(0, std::wstring(program).find_last_of(L'\\'));
    if (dwm == nullptr || loaded.rfind(folder, 0) != 0)
        throw check::Failure {
            "the recording dwmapi.dll beside the program is not loaded (WINEDLLOVERRIDES)"
        };
}

// --- DPI arithmetic

struct DpiRow {
    const char* name;
    int logical;
    UINT dpi;
    int expected;
};

// The result is logical * dpi / 96, rounded down: 10 at 120 DPI is 12.5 and gives 12, and 10 at
// 168 DPI is 17.5 and gives 17.
const bool dpiCases = check::table<DpiRow>("scaledToDpi",
    {
        { "96 keeps the origin", 10, 96, 10 },
        { "144 origin", 10, 144, 15 },
        { "144 width", 1280, 144, 1920 },
        { "144 height", 720, 144, 1080 },
        { "120 truncates 12.5", 10, 120, 12 },
        { "168 truncates 17.5", 10, 168, 17 },
        { "192 doubles", 720, 192, 1440 },
    },
    [](const DpiRow& row) { CHECK_EQ(scaledToDpi(row.logical, row.dpi), row.expected); });

// --- Argument conversion

struct ConversionRow {
    const char* name;
    std::wstring utf16;
    std::string utf8;
};

// One unpaired surrogate turns the whole text empty, the good letters around it included. Reading
// stops after 32,767 units, so 40,000 give 32,767 bytes, and a bad unit at index 32,767 is the
// first one not looked at and does no harm.
const bool conversionCases = check::table<ConversionRow>("utf8FromUtf16",
    {
        { "ASCII", L"--family-server", "--family-server" },
        { "Devanagari", L"\u0928\u092E\u0938\u094D\u0924\u0947",
            "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87" },
        { "emoji as a surrogate pair", L"\U0001F52E", "\xF0\x9F\x94\xAE" },
        { "empty", L"", "" },
        { "unpaired high surrogate", std::wstring(L"a") + wchar_t(0xD800) + L"b", "" },
        { "unpaired low surrogate", std::wstring(1, wchar_t(0xDC00)), "" },
        { "high surrogate at the end", std::wstring(L"ab") + wchar_t(0xD83D), "" },
        { "40,000 units read up to the limit", std::wstring(40000, L'x'), std::string(32767, 'x') },
        { "invalid past the limit is not read",
            std::wstring(32767, L'y') + wchar_t(0xD800) + std::wstring(500, L'y'), std::string(32767, 'y') },
    },
    [](const ConversionRow& row) { CHECK_EQ(utf8FromUtf16(row.utf16.c_str()), row.utf8); });

struct CommandLineRow {
    const char* name;
    std::wstring commandLine;
    std::vector<std::string> arguments;
};

// The first word is the program and is dropped, so a command line without more words gives an
// empty list. An argument that cannot be converted keeps its place as an empty text, so the ones
// after it do not move up.
const bool commandLineCases = check::table<CommandLineRow>("entryPointArguments",
    {
        { "program only", L"elvane_desk.exe", {} },
        { "quoted program path and a quoted argument",
            L"\"C:\\Program Files\\Elvane\\elvane_desk.exe\" a \"b c\"", { "a", "b c" } },
        { "escaped quote", L"elvane_desk.exe a\\\"b", { "a\"b" } },
        { "invalid argument kept as empty",
            std::wstring(L"elvane_desk.exe one ") + wchar_t(0xD800) + L" three", { "one", "", "three" } },
        { "Devanagari and emoji", L"elvane_desk.exe \u0930\u092E\u0932 \U0001F52E",
            { "\xE0\xA4\xB0\xE0\xA4\xAE\xE0\xA4\xB2", "\xF0\x9F\x94\xAE" } },
    },
    [](const CommandLineRow& row) {
        // Compared in the bracketed form, in which an empty argument still shows as [] and cannot
        // get lost.
        CHECK_EQ(joined(entryPointArguments(row.commandLine.c_str())), joined(row.arguments));
    });

const bool projectCase = check::add("engineProjectFor/paths beside the program file", [] {
    wchar_t program[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    // Keeps the backslash, so the relative parts can follow directly.
    folder.resize(folder.find_last_of(L'\\') + 1);
    const EngineProject project = engineProjectFor(L"data");
    // The expected paths start from the program's own folder, so they do not depend on the
    // directory the program was started from.
    CHECK(project.assetsPath == folder + L"data\\app_assets");
    CHECK(project.icuDataPath == folder + L"data\\icudtl.dat");
    CHECK(project.appPath == folder + L"data\\app.so");
    CHECK(project.entryPoint.empty());
    // The paths are all that is filled in here. The arguments come from entryPointArguments, which
    // has cases of its own.
    CHECK(project.entryPointArguments.empty());
});

// --- Title-bar theme

struct ThemeRow {
    const char* name;
    Stored stored;
    DWORD value;
    std::vector<std::string> calls;
};

// The setting asks for light while the attribute asks for dark, so 0 is recorded as 1. Only 0
// means dark, and 2 is light like 1. An absent or text value leads to no call at all, so the frame
// stays as it was.
const bool themeCases = check::table<ThemeRow>("applyTitleBarTheme",
    {
        { "absent leaves the frame", Stored::absent, 0, {} },
        { "0 is dark", Stored::number, 0, { "attribute=20 value=1" } },
        { "1 is light", Stored::number, 1, { "attribute=20 value=0" } },
        { "any other number is light", Stored::number, 2, { "attribute=20 value=0" } },
        { "a text value is unreadable", Stored::text, 0, {} },
    },
    [](const ThemeRow& row) {
        // Checked first, because without the recording DLL the log would stay empty, and the rows
        // that expect no call would pass for the wrong reason.
        requireRecordingDwm();
        clearDwmLog();
        storeLightTheme(row.stored, row.value);
        HWND window = CreateWindowW(L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
            GetModuleHandleW(nullptr), nullptr);
        applyTitleBarTheme(window);
        // Filtered by this window's handle, so calls for other windows do not count.
        const auto calls = dwmCalls(window);
        DestroyWindow(window);
        CHECK_EQ(joined(calls), joined(row.calls));
    });

// --- The window through the embedding interface

const bool creationCase
    = check::add("EngineWindow/created hidden at the scaled place, shown on the first frame", [] {
          RecordingLibrary library;
          // Set before create, which asks for the DPI to place the window: 10 * 144 / 96 = 15, and
          // 1280x720 becomes 1920x1080.
          library.dpi = 144;
          EngineWindow window(library, EngineProject {});
          CHECK(window.create(L"TALVEN Elvane", { 10, 10 }, { 1280, 720 }));

          CHECK_EQ(text(windowRect(window.handle())), std::string("15,15 1920x1080"));
          wchar_t title[64] = L"";
          GetWindowTextW(window.handle(), title, 64);
          CHECK(std::wstring(title) == L"TALVEN Elvane");
          // The view was made as a message-only window, so this parent can only come from the
          // runner.
          CHECK_EQ(GetParent(library.view), window.handle());
          CHECK_EQ(text(childRect(library.view)), text(window.clientArea()));
          const RECT client = window.clientArea();
          // The controller is asked for with the size of the client area, which is smaller than
          // the outer 1920x1080 by the frame and title bar.
          CHECK(library.called(
              "create-controller " + std::to_string(client.right) + "x" + std::to_string(client.bottom)));
          CHECK(library.called(std::string("registrar ") + urlLauncherPluginName));
          CHECK_EQ(registeredWith, &library.registrar);
          // A frame drawn before the callback was set would never show the window.
          CHECK(library.indexOf("next-frame callback") < library.indexOf("force redraw"));
          // Needed beside the order check above, which would also hold if the redraw had never
          // been asked for.
          CHECK(library.called("force redraw"));

          CHECK(!IsWindowVisible(window.handle()));
          // The test draws the first frame itself here. The checks around it show that this call,
          // and nothing earlier, makes the window visible.
          library.nextFrame();
          CHECK(IsWindowVisible(window.handle()));
          CHECK(!IsIconic(window.handle()) && !IsZoomed(window.handle()));
      });

// One of the three flags is set per row. The expected calls show how far creation came and what
// was taken down again.
struct FailureRow {
    const char* name;
    bool noEngine;
    bool noController;
    bool noView;
    std::string error;
    std::vector<std::string> calls;
};

// What is released depends on how far creation came. Without an engine there is nothing to
// destroy, and without a controller the engine is destroyed directly. Once a controller exists,
// destroying it is the one release call expected.
const bool failureCases = check::table<FailureRow>("EngineWindow/creation fails",
    {
        { "without an engine", true, false, false, "", { "create-engine" } },
        { "without a controller", false, true, false, "Failed to create view controller.\n",
            { "create-engine", "create-controller", "destroy-engine" } },
        { "without a view", false, false, true, "",
            { "create-engine", "create-controller", "destroy-controller" } },
    },
    [](const FailureRow& row) {
        RecordingLibrary library;
        library.noEngine = row.noEngine;
        library.noController = row.noController;
        library.noView = row.noView;
        std::ostringstream error;
        // Catches what the window prints while it is being created. The old buffer has to be put
        // back before error goes out of scope, or std::cerr would go on writing into a destroyed
        // one.
        auto* previous = std::cerr.rdbuf(error.rdbuf());
        bool created = true;
        {
            // The inner block ends the window's life before the calls are compared, so releases
            // made by its destructor are counted too.
            EngineWindow window(library, EngineProject {});
            created = window.create(L"TALVEN Elvane", { 10, 10 }, { 1280, 720 });
        }
        std::cerr.rdbuf(previous);
        CHECK(!created);
        CHECK_EQ(error.str(), row.error);
        std::vector<std::string> calls;
        // Keeps the first word only, as the controller's size depends on the frame:
        // "create-controller 1264x681" becomes "create-controller". A call without a space is kept
        // whole.
        for (const std::string& call : library.calls)
            calls.push_back(call.substr(0, call.find(' ')));
        CHECK_EQ(joined(calls), joined(row.calls));
    });

// A row carries its own test as a plain function pointer, to which a lambda without captures
// converts. What it needs comes in through the two parameters.
struct MessageRow {
    const char* name;
    void (*run)(RecordingLibrary& library, EngineWindow& window);
};

const bool messageCases = check::table<MessageRow>("EngineWindow/message",
    {
        { "size fills the client area with the child",
            [](RecordingLibrary& library, EngineWindow& window) {
                // The child is made 1x1 first, so a full size afterwards can only come from the
                // handler.
                MoveWindow(library.view, 0, 0, 1, 1, FALSE);
                // The size in the message is 0 by 0, so the right result shows that the handler
                // measures the client area and does not use the message's numbers.
                CHECK_EQ(SendMessageW(window.handle(), WM_SIZE, SIZE_RESTORED, 0), LRESULT(0));
                CHECK_EQ(text(childRect(library.view)), text(window.clientArea()));
            } },
        { "size consumed by the engine is not handled again",
            [](RecordingLibrary& library, EngineWindow& window) {
                library.consumedMessage = WM_SIZE;
                // A number that no handler here gives otherwise, so getting 42 back shows that the
                // engine's answer is passed on as it is.
                library.consumed = 42;
                MoveWindow(library.view, 0, 0, 1, 1, FALSE);
                CHECK_EQ(SendMessageW(window.handle(), WM_SIZE, SIZE_RESTORED, 0), LRESULT(42));
                CHECK_EQ(text(childRect(library.view)), std::string("0,0 1x1"));
            } },
        { "activate focuses the child",
            [](RecordingLibrary& library, EngineWindow& window) {
                // Takes the focus away from the child first, or the check could pass without the
                // handler doing anything.
                SetFocus(window.handle());
                CHECK_EQ(SendMessageW(window.handle(), WM_ACTIVATE, WA_ACTIVE, 0), LRESULT(0));
                CHECK_EQ(GetFocus(), library.view);
            } },
        { "DPI change takes the suggested rectangle",
            [](RecordingLibrary&, EngineWindow& window) {
                // 960x540 at 100,50, a place the window does not already have. The pointer to this
                // local stays valid because SendMessageW returns only after the handler is done.
                RECT suggested { 100, 50, 1060, 590 };
                CHECK_EQ(SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(120, 120),
                             reinterpret_cast<LPARAM>(&suggested)),
                    LRESULT(0));
                CHECK_EQ(text(windowRect(window.handle())), text(suggested));
            } },
        { "font change reloads the fonts",
            [](RecordingLibrary& library, EngineWindow& window) {
                SendMessageW(window.handle(), WM_FONTCHANGE, 0, 0);
                CHECK(library.called("reload fonts"));
            } },
        { "font change consumed by the engine reloads nothing",
            [](RecordingLibrary& library, EngineWindow& window) {
                library.consumedMessage = WM_FONTCHANGE;
                // Zero is a consumed answer too. A window that tested the value and not the
                // optional's presence would reload the fonts here.
                library.consumed = 0;
                SendMessageW(window.handle(), WM_FONTCHANGE, 0, 0);
                CHECK(!library.called("reload fonts"));
            } },
        { "colourisation change applies the theme again",
            [](RecordingLibrary&, EngineWindow& window) {
                requireRecordingDwm();
                // Cleared after the window was created and shown, so a theme call made during
                // creation does not count among the two expected ones.
                clearDwmLog();
                storeLightTheme(Stored::number, 0);
                CHECK_EQ(SendMessageW(window.handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), LRESULT(0));
                storeLightTheme(Stored::number, 1);
                SendMessageW(window.handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
                CHECK_EQ(joined(dwmCalls(window.handle())),
                    joined({ "attribute=20 value=1", "attribute=20 value=0" }));
            } },
        { "other messages get default processing",
            [](RecordingLibrary&, EngineWindow& window) {
                // The message's default processing is what stores the title, so the new text shows
                // that unhandled messages are passed on.
                SendMessageW(window.handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed"));
                wchar_t title[32] = L"";
                GetWindowTextW(window.handle(), title, 32);
                CHECK(std::wstring(title) == L"renamed");
            } },
    },
    [](const MessageRow& row) {
        // Declared before the window, so the window is destroyed first and can still reach the
        // library while it is being taken down.
        RecordingLibrary library;
        auto window = shownWindow(library);
        row.run(library, *window);
    });

struct CloseRow {
    const char* name;
    bool quitOnClose;
};

const bool closeCases = check::table<CloseRow>("EngineWindow/close",
    { { "ends the loop with 0 when quit-on-close is set", true },
        { "leaves the loop without quit-on-close", false } },
    [](const CloseRow& row) {
        RecordingLibrary library;
        auto window = shownWindow(library);
        window->setQuitOnClose(row.quitOnClose);
        // Sent and not posted, so the whole teardown is over when the call returns and the checks
        // can follow directly.
        SendMessageW(window->handle(), WM_CLOSE, 0, 0);

        // The app hears of the close while its window still exists, and only then goes.
        CHECK(library.called("close handed, window exists=yes"));
        CHECK(library.indexOf("close handed, window exists=yes") < library.indexOf("destroy-controller"));
        // The object outlives its native window and must not keep a handle that Windows may give
        // out again.
        CHECK(window->handle() == nullptr);
        CHECK(!IsWindow(library.view));
        MSG quit {};
        // Looks only for WM_QUIT and removes it, so one row's quit message is not found by the
        // next.
        const bool posted = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        CHECK_EQ(posted, row.quitOnClose);
        if (posted)
            CHECK_EQ(quit.wParam, WPARAM(0));
    });

const bool classCase = check::add("Win32Window/the class lives as long as a window object", [] {
    WNDCLASSW found {};
    // GetClassInfoW fails for a class that is not registered, so this asks Windows itself and not
    // the window's own bookkeeping.
    const auto registered
        = [&] { return GetClassInfoW(GetModuleHandleW(nullptr), L"DESK_RUNNER_WIN32_WINDOW", &found) != 0; };
    RecordingLibrary first;
    RecordingLibrary second;
    auto one = shownWindow(first);
    auto two = shownWindow(second);
    CHECK(registered());
    // With one of two objects gone the class must stay, since the second window still uses it.
    // Only after the last one is gone may it disappear, so the final check also needs earlier
    // cases to have released their windows.
    one.reset();
    CHECK(registered());
    CHECK(IsWindow(two->handle()));
    two.reset();
    CHECK(!registered());
});

const bool frontCase = check::add("bringWindowToFront restores a minimised window", [] {
    RecordingLibrary library;
    auto window = shownWindow(library);
    ShowWindow(window->handle(), SW_MINIMIZE);
    // Makes sure that the window really is minimised, or the checks after the call would prove
    // nothing.
    CHECK(IsIconic(window->handle()));
    bringWindowToFront(window->handle());
    CHECK(!IsIconic(window->handle()));
    CHECK(IsWindowVisible(window->handle()));
});

} // namespace

namespace elvane::desk {
// The test program defines this function itself, so the runner's registration ends here. Noting
// the registrar is enough for the creation case, and no plugin has to run.
void registerUrlLauncherPlugin(PluginRegistrar* registrar)
{
    registeredWith = registrar;
}
} // namespace elvane::desk

// With an argument, runs only the cases whose name begins with it.
int wmain(int argc, wchar_t** argv)
{
    // Case names are ASCII, so cutting each unit to a byte is enough for the comparison. Without
    // an argument the prefix is empty, which every name begins with.
    const std::wstring only = argc > 1 ? argv[1] : L"";
    return check::runAll(std::string(only.begin(), only.end()));
}
