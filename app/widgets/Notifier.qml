pragma Singleton
import QtQuick

// Requests from anywhere in the views to the app's root.
QtObject {
    // Opens a saved reading on a page of its own over the home shell.
    signal openReading(string kind, var cast, string time)
    // Opens the family apps page over the home shell.
    signal openAppsPage()
    // Opens the help and support page over the home shell.
    signal openHelp()
}
