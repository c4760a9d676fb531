#pragma once

#include <string>
#include <vector>

namespace elvane::desk {

// What the engine is started with.
struct EngineProject {
    std::wstring assetsPath; // the app's asset files
    std::wstring icuDataPath;
    std::wstring appPath; // the compiled app
    std::string entryPoint; // empty: the app's default entry
    std::vector<std::string> entryPointArguments; // UTF-8, in command-line order
};

// The project for `dataFolder` beside the program file: data\app_assets, data\icudtl.dat and
// data\app.so, as absolute paths.
EngineProject engineProjectFor(const std::wstring& dataFolder);

} // namespace elvane::desk
