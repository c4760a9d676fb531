#pragma once

namespace elvane {

// Reading the system's font configuration and building the toolkit's list of installed fonts
// take a good part of start-up. These run both on worker threads, beside the creation of the
// application object and of the window, which do not need fonts; the app waits for each only
// where it needs it. Where the toolkit does not use fontconfig they do nothing.

// First thing in main, before the application object: reads the font configuration.
void startReadingFontConfiguration();
// Waits for the font configuration to be read.
void waitForFontConfiguration();

// Once the font configuration is read and the app's own fonts are registered (so the list is
// not rebuilt for them): builds the toolkit's font list. Whoever needs a font meanwhile waits for the list
// inside the toolkit.
void startReadingFontList();
// Waits for the font list; the app's entry calls it before it loads its first view, so the
// worker is done long before the application object can go away.
void waitForFontList();

} // namespace elvane
