#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class QQmlEngine;
class QQuickView;

namespace elvane {

// Process-wide toolkit set-up: application names, the Material style, the bundled icon font
// and the app's font fallback order. Call once after the application object exists.
void prepareToolkit();

// Lets `engine` find the app's QML module, which is compiled into the program.
void prepareEngine(QQmlEngine& engine);

// The app's entry. Makes the app on the desktop's services, loads the language catalogue and the
// saved language, then the divination data, then puts the app into `window`. Gives 0 when the app runs; when
// the data file is missing or broken it puts a message into `window` instead and gives the exit code to end
// with once the user has closed it. When the app already runs on the same preferences file, asks it to
// come to the front and gives 0 with nothing in `window` (no source): the host then ends with that code
// without showing it.
QCoro::Task<int> appMain(QQuickView& window, QStringList arguments);

class AssetReader;
class ElvaneApp;
// The same for an app already made, with the assets read from `assets` (tests give broken ones);
// `app` and `assets` must outlive the window.
QCoro::Task<int> appMain(QQuickView& window, ElvaneApp& app, const AssetReader& assets);

} // namespace elvane
