#pragma once

#include <filesystem>
#include <string>

namespace elvane::tools {

// The files below `folder` as a ZIP archive (stored, not compressed), names relative to it
// and in sorted order, so that the same folder always gives the same bytes.
std::string zipFolder(const std::filesystem::path& folder);

} // namespace elvane::tools
