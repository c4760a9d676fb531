#pragma once

namespace elvane {

class PreferencesStore;

// The preferences store that holds the family layer's last good copies (registry, content
// versions). The app hands over its store once at start; until then, and in tests that do not
// set one, family calls find none and fall back as they do when the store fails.
PreferencesStore* nimbPreferences();
void setNimbPreferences(PreferencesStore* preferences);

} // namespace elvane
