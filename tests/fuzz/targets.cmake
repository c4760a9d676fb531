# The libFuzzer targets, one for each JSON entry point: elvane_fuzz_target(NAME [APP_SOURCE...])
# builds tests/fuzz/fuzz_NAME.cpp over the app's readers (plus the app sources named, relative to
# app/), seeds it from tests/fuzz/corpus/NAME/ and gives it a short run in the test suite.
elvane_fuzz_target(preferences)
elvane_fuzz_target(history)
elvane_fuzz_target(data_file)
elvane_fuzz_target(catalogue)
elvane_fuzz_target(registry)
elvane_fuzz_target(manifest)
elvane_fuzz_target(content_versions)
elvane_fuzz_target(profile)
elvane_fuzz_target(help_topics link/nimb_help_topics.cpp utils/assets.cpp)
elvane_fuzz_target(placements link/nimb_place_item.cpp)
