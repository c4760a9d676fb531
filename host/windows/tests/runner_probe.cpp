// Starts the real elvane_desk.exe (built over the test engine) as a user would and watches it from
// outside: its window, what the test engine reports from inside, the recorded title-bar theme and
// the exit code. `runner_probe CASE` runs the cases whose name begins with CASE.

#include "check.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// One limit for three waits: for the window to show, for the process to end, and for a whole run
// under the debugger.
constexpr auto startLimit = 60s; // Wine's first start in a fresh prefix is slow
// Posted to the runner's child window in the start case, so it has to stay equal to the number the
// program under test answers to.
constexpr UINT anotherStartMessage = WM_APP + 1;

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Deletes what an earlier run left under the same name. The engine report and the title-bar log
// are read back whole, so old lines would count as results of the new run. GetTempPathW ends its
// answer with a backslash, so the name follows at once.
std::wstring tempFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    DeleteFileW(path.c_str());
    return path;
}

// A file that does not exist yet gives an empty list and no error, which lets the cases poll a
// report before the runner has written it.
std::vector<std::string> lines(const std::wstring& path)
{
    std::vector<std::string> all;
    std::ifstream file(path.c_str());
    for (std::string line; std::getline(file, line);)
        all.push_back(line);
    return all;
}

// The brackets keep the borders between items visible: "a" and "b" give [a][b], while a single
// "ab" gives [ab]. No items give an empty text.
std::string joined(const std::vector<std::string>& items)
{
    std::string all;
    for (const std::string& item : items)
        all += "[" + item + "]";
    return all;
}

// True once `condition` holds; false when `limit` passed first.
template <typename Condition> bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the clock is read, so it is tested at least once, and one that
    // already holds returns without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(25ms);
    }
    return true;
}

// Without a value the entry is deleted, so the program meets a setting that is absent, which
// differs from one that is 0. The result is not looked at, as deleting an entry that was never
// there simply fails.
void setDword(HKEY root, const wchar_t* key, const wchar_t* name, std::optional<DWORD> value)
{
    if (value)
        RegSetKeyValueW(root, key, name, REG_DWORD, &*value, sizeof(DWORD));
    else
        RegDeleteKeyValueW(root, key, name);
}

// The system settings a case starts from: the screen's DPI and the app mode (none: unset).
void useSettings(DWORD dpi, std::optional<DWORD> appsUseLightTheme)
{
    setDword(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", dpi);
    setDword(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", appsUseLightTheme);
}

// One run of the program, from start to cleanup. The two path members are initialised before the
// constructor body, so old reports are gone before the process starts. The file names are fixed,
// so two runners alive at once would write into the same files.
struct Runner {
    PROCESS_INFORMATION process {};
    std::wstring report = tempFile(L"elvane-probe-engine.report");
    std::wstring dwmLog = tempFile(L"elvane-probe-dwm.log");

    // Starts elvane_desk.exe with `arguments` (already quoted as a command line wants them).
    explicit Runner(const std::wstring& arguments, const wchar_t* failStep = nullptr, DWORD flags = 0,
        HANDLE output = nullptr)
    {
        // These variables are set in the probe itself and reach the program by inheritance, since
        // CreateProcessW gets no environment block of its own. They must therefore be set before
        // the start. A null failStep removes its variable, so a failure asked for by one case does
        // not carry over to the next.
        SetEnvironmentVariableW(L"ELVANE_TEST_ENGINE_REPORT", report.c_str());
        SetEnvironmentVariableW(L"ELVANE_DWM_LOG", dwmLog.c_str());
        SetEnvironmentVariableW(L"ELVANE_TEST_ENGINE_FAIL", failStep);
        // The path is quoted because its folder may contain spaces. Nothing is put between it and
        // the arguments, so a caller starts them with a space, as in " plain".
        std::wstring commandLine = L"\"" + programFolder() + L"elvane_desk.exe\"" + arguments;
        STARTUPINFOW startup {};
        startup.cb = sizeof(startup);
        // Standard handles reach the child only when the handle itself is inheritable and
        // inheritance is switched on in the call below, which happens just when an output was
        // given.
        if (output != nullptr) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdOutput = output;
            startup.hStdError = output;
        }
        // CreateProcessW may write into the command line, so it gets the string's own buffer and
        // not a constant. With no application name passed, the quoted first word decides which
        // program starts.
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, output != nullptr, flags, nullptr,
                nullptr, &startup, &process))
            throw check::Failure { "cannot start elvane_desk.exe" };
    }

    ~Runner()
    {
        // A zero wait only asks whether the process still runs. That is so when a case failed half
        // way, and ending it here keeps its window from being found by the next case.
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    // The runner's top-level window, once it is visible.
    HWND visibleWindow()
    {
        HWND found = nullptr;
        const bool shown = waitFor(
            [&] {
                // Looked up by class and title across the whole desktop, so the match could belong
                // to another process. The owner check after the wait settles that.
                found = FindWindowW(L"DESK_RUNNER_WIN32_WINDOW", L"TALVEN Elvane");
                return found != nullptr && IsWindowVisible(found);
            },
            startLimit);
        if (!shown)
            throw check::Failure { "no visible window titled \"TALVEN Elvane\"" };
        DWORD owner = 0;
        GetWindowThreadProcessId(found, &owner);
        CHECK_EQ(owner, process.dwProcessId);
        return found;
    }

    // The wait has to come first: for a process that still runs, GetExitCodeProcess gives
    // STILL_ACTIVE and not a result.
    DWORD exitCode(std::chrono::milliseconds limit = startLimit)
    {
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
            throw check::Failure { "elvane_desk.exe did not end" };
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    // Reads the file anew on each call, so a running program's later lines show up in later calls.
    std::vector<std::string> engineReport() const { return lines(report); }

    // Gives the recorded calls for one window with the handle cut off: "window=1a attribute=20
    // value=1" becomes "attribute=20 value=1". The space that ends the prefix matters, since
    // without it handle 1a would also match 1a0.
    std::vector<std::string> themeCalls(HWND window) const
    {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "window=%llx ",
            static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
        std::vector<std::string> calls;
        for (const std::string& line : lines(dwmLog)) {
            if (line.rfind(prefix, 0) == 0)
                calls.push_back(line.substr(std::strlen(prefix)));
        }
        return calls;
    }
};

// One pass with a cursor into the expected lines. For expected a, c the report a, b, c moves it to
// 2 and succeeds, while c, a stops at 1. The count goes out through found, where it is the index
// of the first line not matched. An empty expectation holds at once.
bool inOrder(
    const std::vector<std::string>& report, const std::vector<std::string>& expected, size_t* found = nullptr)
{
    size_t next = 0;
    for (const std::string& line : report) {
        if (next < expected.size() && line == expected[next])
            ++next;
    }
    if (found != nullptr)
        *found = next;
    return next == expected.size();
}

// Checks that `expected` occur in `report` in this order (other lines may come between).
void requireInOrder(const std::vector<std::string>& report, const std::vector<std::string>& expected)
{
    size_t found = 0;
    // A false result means that found is below the size, so expected[found] is a valid index and
    // names the line that was not reached.
    if (!inOrder(report, expected, &found))
        throw check::Failure { "missing \"" + expected[found] + "\" in order in the report "
            + joined(report) };
}

// The same for the report of a running program, which may still be writing it.
void awaitInOrder(const Runner& runner, const std::vector<std::string>& expected)
{
    // The result of the wait is dropped on purpose: after a timeout the check below fails in its
    // turn, with a message that shows the whole report.
    waitFor([&] { return inOrder(runner.engineReport(), expected); }, 10s);
    requireInOrder(runner.engineReport(), expected);
}

// Compares beginnings only, so "engine-arguments" also finds "engine-arguments count=0".
bool contains(const std::vector<std::string>& report, const std::string& prefix)
{
    for (const std::string& line : report) {
        if (line.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// Screen coordinates, frame included. If the call fails, the rectangle stays zero and prints as
// "0,0 0x0".
RECT windowRect(HWND window)
{
    RECT rect {};
    GetWindowRect(window, &rect);
    return rect;
}

// Position and size instead of four edges: left 15, top 15, right 1935, bottom 1095 reads "15,15
// 1920x1080".
std::string text(const RECT& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " "
        + std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// The close is posted and not sent, so the probe does not hang inside the runner's handling of it.
// The wait for the exit code has its own limit.
void closeAndExpectZero(Runner& runner, HWND window)
{
    PostMessageW(window, WM_CLOSE, 0, 0);
    CHECK_EQ(runner.exitCode(), DWORD(0));
}

// Initialising this constant hands the case to check::add before wmain runs, which is why the
// value itself is not read. The other cases are registered in the same way.
const bool startCase = check::add("start: arguments, first frame, front, close", [] {
    useSettings(96, std::nullopt);
    const std::wstring lone(1, wchar_t(0xD800));
    Runner runner(L" plain \u0928\u092E\u0938\u094D\u0924\u0947 \U0001F52E \"two words\" " + lone);
    HWND window = runner.visibleWindow();

    CHECK_EQ(text(windowRect(window)), std::string("10,10 1280x720"));
    // The report spells each argument as the hex of its bytes: 70 6c 61 69 6e is plain. The 20
    // inside 74776f20776f726473 is the space that the quotes kept within one argument.
    awaitInOrder(runner,
        {
            // plain, नमस्ते, 🔮, "two words" and the unpaired surrogate as an empty text
            "engine-arguments count=5 706c61696e e0a4a8e0a4aee0a4b8e0a58de0a4a4e0a587 f09f94ae "
            "74776f20776f726473 -",
            "registrar UrlLauncherPlugin",
            "plugin-registered url-launcher engine=1",
            "first-frame visible-before=0 visible-after=1",
        });

    // What the app does when another start asks for this one: back from the taskbar, in front.
    ShowWindow(window, SW_MINIMIZE);
    // Without waiting for the minimised state, the check after the message could pass although
    // nothing had been restored.
    CHECK(waitFor([&] { return IsIconic(window) != 0; }, 10s));
    PostMessageW(GetWindow(window, GW_CHILD), anotherStartMessage, 0, 0);
    CHECK(waitFor([&] { return !IsIconic(window) && GetForegroundWindow() == window; }, 10s));

    closeAndExpectZero(runner, window);
    // Read once the process has ended, so the lines written during shutdown are all there.
    const auto report = runner.engineReport();
    requireInOrder(report,
        { "bring-to-front", "exit-request window-exists=1", "controller-destroyed window-exists=1",
            "engine-destroyed" });
    CHECK(!contains(report, "resynchronize-output"));
    // useSettings left the app mode unset, and then no title-bar attribute may be written at all.
    CHECK_EQ(joined(runner.themeCalls(window)), std::string());
});

// The scale is 144 / 96 = 1.5, so 10 becomes 15, 1280 becomes 1920 and 720 becomes 1080.
const bool dpiCase = check::add("dpi: 144 DPI scales origin and size", [] {
    useSettings(144, std::nullopt);
    Runner runner(L"");
    HWND window = runner.visibleWindow();
    const RECT rect = windowRect(window);
    // Set back before the comparison, so a mismatch there does not leave the desktop at 144 DPI.
    useSettings(96, std::nullopt);
    CHECK_EQ(text(rect), std::string("15,15 1920x1080"));
    awaitInOrder(runner, { "engine-arguments count=0", "first-frame visible-before=0 visible-after=1" });
    closeAndExpectZero(runner, window);
});

const bool themeCase = check::add("theme: dark at start, light after the user switches", [] {
    useSettings(96, 0);
    Runner runner(L"");
    HWND window = runner.visibleWindow();
    // The two values run opposite ways: a light setting of 0 is recorded as attribute value 1.
    // There is no waiting here, so the theme has to be applied by the time the window is visible.
    CHECK_EQ(joined(runner.themeCalls(window)), joined({ "attribute=20 value=1" }));

    useSettings(96, 1);
    // Changing the registry tells the runner nothing by itself. This message is what makes it read
    // the setting again.
    PostMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK(waitFor([&] { return runner.themeCalls(window).size() == 2; }, 10s));
    CHECK_EQ(joined(runner.themeCalls(window)), joined({ "attribute=20 value=1", "attribute=20 value=0" }));
    useSettings(96, std::nullopt);
    closeAndExpectZero(runner, window);
});

const bool engineFailsCase = check::add("fails: no engine ends with 1 and shows nothing", [] {
    useSettings(96, std::nullopt);
    Runner runner(L"", L"engine");
    // The runner has to end by itself here, as no window exists that could be closed. Waiting for
    // the end also makes the report complete before it is read.
    CHECK_EQ(runner.exitCode(), DWORD(1));
    const auto report = runner.engineReport();
    CHECK(contains(report, "engine-arguments"));
    CHECK(!contains(report, "first-frame"));
});

// Runs `process` under this program as its debugger until it ends; gives its exit code.
DWORD debugUntilExit(HANDLE process)
{
    const auto end = std::chrono::steady_clock::now() + startLimit;
    // Windows delivers debug events only to the thread that started the debugged process, so this
    // has to run on the thread that built the Runner.
    DEBUG_EVENT event {};
    while (std::chrono::steady_clock::now() < end) {
        // Waits in slices of half a second, so the overall limit is still checked while no events
        // arrive.
        if (!WaitForDebugEvent(&event, 500))
            continue;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger receives a file handle with this event and with each DLL load, and has
            // to close it itself.
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // Windows raises a breakpoint when a debugged process starts, and that one counts as
            // handled. Other exceptions go back to the program, so its own handlers run as they
            // would without a debugger.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            // The process stays suspended in its exit until this event is continued, so that comes
            // before the return.
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
            return event.u.ExitProcess.dwExitCode;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    TerminateProcess(process, 99);
    throw check::Failure { "elvane_desk.exe did not end under the debugger" };
}

struct DebuggerRow {
    const char* name;
    bool parentConsole;
};

const bool debuggerCases = check::table<DebuggerRow>("debugger",
    {
        // As when started from Explorer: the runner makes a console of its own.
        { "without a parent console it makes one, redirected error output kept", false },
        // As when started from a terminal: it uses that one.
        { "with a parent console it attaches and makes none", true },
    },
    [](const DebuggerRow& row) {
        useSettings(96, std::nullopt);
        // Drops the console the probe may have been started from, so both rows begin from the same
        // state and only AllocConsole decides whether there is a parent console.
        FreeConsole();
        if (row.parentConsole)
            CHECK(AllocConsole());
        SECURITY_ATTRIBUTES inheritable {};
        inheritable.nLength = sizeof(inheritable);
        inheritable.bInheritHandle = TRUE;
        // A file of its own per row: a console host started for the previous row may still hold that one.
        const std::wstring outputPath = tempFile(
            row.parentConsole ? L"elvane-probe-output-attached.txt" : L"elvane-probe-output-own.txt");
        // Read sharing lets the probe open the file below even while another process still holds
        // it for writing.
        HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        CHECK(output != INVALID_HANDLE_VALUE);
        // The failing view makes the program print its error and end by itself, so the debug loop
        // needs no window to close.
        Runner runner(L"", L"view", DEBUG_ONLY_THIS_PROCESS, output);
        CloseHandle(output);
        const DWORD code = debugUntilExit(runner.process.hProcess);
        // Released before the checks, so a failed check does not leave the console behind.
        if (row.parentConsole)
            FreeConsole();
        CHECK_EQ(code, DWORD(1));
        // The output streams are set up again only where the runner made its own console, thus in
        // the row without a parent console.
        CHECK_EQ(contains(runner.engineReport(), "resynchronize-output"), !row.parentConsole);
        CHECK_EQ(joined(lines(outputPath)), joined({ "Failed to create view controller." }));
    });

// --- The program file's resources

#pragma pack(push, 2)
struct IconGroupEntry {
    // Width and height are single bytes, so 256 does not fit and is stored as 0.
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    // With two-byte packing an entry takes 14 bytes. Default alignment would round that up to 16,
    // and the entries after the first would be read from the wrong place.
    WORD id;
};
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    // The number of entries, which follow directly after these six bytes.
    WORD count;
};
#pragma pack(pop)

std::wstring versionString(const std::vector<BYTE>& block, const wchar_t* name)
{
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(
            block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &size)
        || size < sizeof(Translation))
        return L"(no translation)";
    wchar_t path[128];
    std::swprintf(
        path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage, name);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &size))
        return L"(none)";
    return value;
}

// Cuts each unit down to one byte, which keeps ASCII as it is. The expected version strings are
// ASCII.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

const bool resourcesCase = check::add("resources: icon, manifest and version block", [] {
    const std::wstring program = programFolder() + L"elvane_desk.exe";

    DWORD ignored = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    // The size is 0 when the file has no version block. The empty test then stops the expression
    // before the block is read.
    CHECK(!block.empty()
        && GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    CHECK_EQ(fixed->dwFileVersionMS, DWORD(0x00010000));
    CHECK_EQ(fixed->dwFileVersionLS, DWORD(0x00000001));
    CHECK_EQ(fixed->dwProductVersionMS, DWORD(0x00010000));
    CHECK_EQ(fixed->dwProductVersionLS, DWORD(0x00000001));
    CHECK_EQ(narrow(versionString(block, L"FileVersion")), std::string("1.0.0+1"));
    CHECK_EQ(narrow(versionString(block, L"ProductVersion")), std::string("1.0.0+1"));
    CHECK_EQ(narrow(versionString(block, L"FileDescription")), std::string("TALVEN Elvane"));
    CHECK_EQ(narrow(versionString(block, L"ProductName")), std::string("TALVEN Elvane"));
    CHECK_EQ(narrow(versionString(block, L"InternalName")), std::string("elvane_desk"));
    CHECK_EQ(narrow(versionString(block, L"OriginalFilename")), std::string("elvane_desk.exe"));

    // Maps the program for its resources alone, without running its code or loading its imports.
    HMODULE module
        = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    CHECK(module != nullptr);
    HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    CHECK(group != nullptr);
    const auto* header = static_cast<const IconGroupHeader*>(LockResource(LoadResource(module, group)));
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
    std::vector<std::string> images;
    for (WORD i = 0; i < header->count; ++i) {
        // Undoes the byte-sized storage, so a stored 0 prints as 256.
        const int side = entries[i].width == 0 ? 256 : entries[i].width;
        images.push_back(std::to_string(side) + "x"
            + std::to_string(entries[i].height == 0 ? 256 : entries[i].height) + "@"
            + std::to_string(entries[i].bitCount));
    }
    CHECK_EQ(joined(images),
        joined({ "16x16@32", "24x24@32", "32x32@32", "48x48@32", "64x64@32", "128x128@32", "256x256@32" }));

    HRSRC manifestResource = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    CHECK(manifestResource != nullptr);
    // Copied with an explicit length, as the resource need not end in a null, and before
    // FreeLibrary, which makes the pointer invalid.
    const std::string manifest(static_cast<const char*>(LockResource(LoadResource(module, manifestResource))),
        SizeofResource(module, manifestResource));
    FreeLibrary(module);
    CHECK(manifest.find("level=\"asInvoker\"") != std::string::npos);
    CHECK(manifest.find(">PerMonitorV2<") != std::string::npos);
    CHECK(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos);
});

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Case names here are ASCII, so cutting the argument to bytes is enough to match them. Without
    // an argument the prefix is empty, which every name begins with.
    const std::wstring only = argc > 1 ? argv[1] : L"";
    return check::runAll(std::string(only.begin(), only.end()));
}
