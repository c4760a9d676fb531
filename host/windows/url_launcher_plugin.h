#pragma once

// The URL launcher plug-in: opens web, telephone and mail addresses for the app.

namespace elvane::desk {

struct PluginRegistrar;

inline constexpr const char* urlLauncherPluginName = "UrlLauncherPlugin";

// Connects the plug-in to the engine that gave `registrar`.
void registerUrlLauncherPlugin(PluginRegistrar* registrar);

} // namespace elvane::desk
