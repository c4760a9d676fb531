/*
 * Derives the shell's title, layout kind and navigation entries from the window width, the current
 * section and the language. One constant table feeds both the labels and the destinations, so its
 * row order defines the section numbers. Nothing derived is stored: the setters and the language
 * connection must signal each value that their change affects.
 */
#include "shell_state.h"

#include "i18n/i18n.h"

#include <QKeySequence>

namespace elvane {

namespace {
struct SectionRow {
    const char* label;
    const char* icon;
    const char* shortcut;
};
constexpr SectionRow kSections[] = {
    { ELVANE_TR_NOOP("Tarot"), "style", "Ctrl+1" }, // stacked cards
    { ELVANE_TR_NOOP("Ramal / Prashna"), "grain", "Ctrl+2" }, // scattered dots
    { ELVANE_TR_NOOP("My readings"), "history", "Ctrl+3" }, // history clock
};
} // namespace

ShellState::ShellState(QObject* parent)
    : QObject(parent)
{
    // Both texts are translated when read, so a language change only has to make the bindings read
    // them again.
    connect(&appLang(), &ObservableValue::valueChanged, this, [this] {
        emit titleChanged();
        emit destinationsChanged();
    });
}

QString ShellState::sectionLabel(int section)
{
    if (section < 0 || section >= int(std::size(kSections)))
        return {};
    return QString::fromLatin1(kSections[section].label);
}

QString ShellState::titleFor(int section, bool wide)
{
    const QString app = t(QStringLiteral("Elvane"));
    if (!wide)
        return app;
    return app + QStringLiteral(" · ") + t(sectionLabel(section));
}

void ShellState::setWidth(qreal width)
{
    // qFuzzyCompare is relative and cannot match a tiny value with 0, the initial width; adding 1
    // to both sides avoids that.
    if (qFuzzyCompare(width + 1, _width + 1))
        return;
    // Must be read before the new width is stored, as wide() is computed from it. Going from 899
    // to 900 signals wide and title; 900 to 1200 signals the width alone.
    const bool wasWide = wide();
    _width = width;
    emit widthChanged();
    if (wasWide != wide()) {
        emit wideChanged();
        emit titleChanged();
    }
}

void ShellState::setSection(int section)
{
    if (section == _section)
        return;
    _section = section;
    emit sectionChanged();
    emit titleChanged();
}

QVariantList ShellState::destinations() const
{
    QVariantList list;
    for (const auto& row : kSections) {
        // NativeText writes the shortcut the platform's way, for example with the Command symbol
        // on macOS.
        list.append(QVariantMap {
            { QStringLiteral("label"), t(QString::fromLatin1(row.label)) },
            { QStringLiteral("icon"), QString::fromLatin1(row.icon) },
            { QStringLiteral("shortcut"), QKeySequence(QString::fromLatin1(row.shortcut)).toString(QKeySequence::NativeText) },
        });
    }
    return list;
}

} // namespace elvane
