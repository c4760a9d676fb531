pragma Singleton
import QtQuick

// Short messages for the app's snack bar, from anywhere in the views.
QtObject {
    signal message(string text)
    // Opens a saved reading on a page of its own over the home shell.
    signal openReading(string kind, var cast, string time)
}
