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

// The app's entry. Loads the language catalogue and the saved language, then the divination
// data, then puts the app into `window`. Gives 0 when the app runs; when the data file is
// missing or broken it puts a message into `window` instead and gives the exit code to end
// with once the user has closed it.
QCoro::Task<int> appMain(QQuickView& window, QStringList arguments);

class AssetReader;
// The same with the assets read from `assets` (tests give broken ones); `assets` must outlive the app.
QCoro::Task<int> appMain(QQuickView& window, QStringList arguments, const AssetReader& assets);

} // namespace elvane
