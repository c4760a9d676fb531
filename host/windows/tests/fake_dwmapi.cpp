// A stand-in for dwmapi.dll that records the attributes a program sets, so the tests can see the
// title-bar theme the runner applied (Wine's window manager keeps no such attribute). Each call
// appends "window=<handle> attribute=<number> value=<value>" to the file named by ELVANE_DWM_LOG.
// It lies only beside the test programs, loaded through WINEDLLOVERRIDES.

#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ELVANE_DWM_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return S_OK;
    FILE* file = _wfopen(path, L"a");
    if (file == nullptr)
        return S_OK;
    const long long number = size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
    std::fprintf(file, "window=%llx attribute=%lu value=%lld\n",
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), attribute, number);
    std::fclose(file);
    return S_OK;
}
