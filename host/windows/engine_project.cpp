#include "engine_project.h"

#include <windows.h>

namespace elvane::desk {

namespace {

// The folder of the running program, with a trailing separator; empty when it cannot be had,
// which leaves the paths relative to the working folder.
std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

} // namespace

EngineProject engineProjectFor(const std::wstring& dataFolder)
{
    const std::wstring base = programFolder() + dataFolder + L"\\";
    EngineProject project;
    project.assetsPath = base + L"app_assets";
    project.icuDataPath = base + L"icudtl.dat";
    project.appPath = base + L"app.so";
    return project;
}

} // namespace elvane::desk
