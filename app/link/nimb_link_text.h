#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <span>

// Marks an English family text that reaches rt() later, through a table or a variable, so that
// the catalogue check finds it. Expands to the text itself.
#define ELVANE_RT_NOOP(text) text

namespace elvane {

struct NimbApp;

// The twelve languages of the family text table, in the order of its columns.
std::span<const char* const> nimbTextLanguages();

// The family text table: English source text -> its twelve translations.
const QHash<QString, QStringList>& nimbTexts();

// A family text in the current language: the table's translation where the language has a
// column and the text a row, else the app's own translation t.
QString rt(const QString& text);

// An app's description in the current language: the registry's own translation when it has a
// non-empty one, else rt of the English description.
QString nimbAbout(const NimbApp& app);

// The family text lookup as QML sees it; views call it through `Tr.rt`, which makes every
// binding follow the language.
class NimbTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString rt(const QString& text) const { return elvane::rt(text); }
};

} // namespace elvane
