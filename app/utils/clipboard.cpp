/*
 * Hands QML the app's clipboard object and copies text through the system clipboard.
 */
#include "clipboard.h"

#include "elvane_app.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>

namespace elvane {

Clipboard* Clipboard::create(QQmlEngine*, QJSEngine*)
{
    Clipboard* clipboard = &ElvaneApp::current().clipboard();
    QQmlEngine::setObjectOwnership(clipboard, QQmlEngine::CppOwnership);
    return clipboard;
}

bool Clipboard::copy(const QString& text)
{
    auto* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    // setText() reports no failure, so the text is read back and compared to learn whether it
    // arrived.
    return clipboard->text() == text;
}

} // namespace elvane
