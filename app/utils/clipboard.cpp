#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace elvane {

bool Clipboard::copy(const QString& text)
{
    auto* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return clipboard->text() == text;
}

} // namespace elvane
