// elvane_desk on Windows: owns the top-level window, starts the engine with the app inside it and
// runs the Windows message loop until the window is closed.

#include "embedding.h"
#include "engine_window.h"
#include "utf16_args.h"

#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>
#include <memory>

namespace {

bool isRedirected(DWORD standardHandle)
{
    const DWORD type = GetFileType(GetStdHandle(standardHandle));
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// Points `stream` at the new console. When the console cannot be opened, the stream follows
// standard output's descriptor instead.
void reopenOnConsole(FILE* stream, int descriptor)
{
    if (_wfreopen(L"CONOUT$", L"w", stream) == nullptr)
        _dup2(_fileno(stdout), descriptor);
}

// For a start under a debugger without a console of its parent: a console of our own, so that
// output can be seen. Streams that already go to a file or a pipe stay there, so that what a
// caller collects is not lost to the new console.
void createAndAttachConsole(elvane::desk::EmbeddingLibrary& library)
{
    const bool outputRedirected = isRedirected(STD_OUTPUT_HANDLE);
    const bool errorRedirected = isRedirected(STD_ERROR_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!AllocConsole())
        return;
    if (outputRedirected)
        SetStdHandle(STD_OUTPUT_HANDLE, output);
    else
        reopenOnConsole(stdout, 1);
    if (errorRedirected)
        SetStdHandle(STD_ERROR_HANDLE, error);
    else
        reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
    library.resynchronizeOutputStreams();
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    using namespace elvane::desk;
    EmbeddingLibrary& library = embeddingLibrary();

    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        createAndAttachConsole(library);

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = engineProjectFor(L"data");
    project.entryPointArguments = entryPointArguments(GetCommandLineW());

    auto window = std::make_unique<EngineWindow>(library, std::move(project));
    if (!window->create(L"TALVEN Elvane", { 10, 10 }, { 1280, 720 })) {
        window.reset();
        return EXIT_FAILURE;
    }
    window->setQuitOnClose(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.reset();
    return EXIT_SUCCESS;
}
