/*
 * Holds one process-wide pointer to the preferences store, not owned and null until set.
 */
#include "nimb_store.h"

namespace elvane {

namespace {
PreferencesStore* s_preferences = nullptr;
}

PreferencesStore* nimbPreferences()
{
    return s_preferences;
}

void setNimbPreferences(PreferencesStore* preferences)
{
    s_preferences = preferences;
}

} // namespace elvane
