#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// What the home shell shows for its width, section and language: the navigation kind,
// the title and the translated destinations.
class ShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY wideChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QVariantList destinations READ destinations NOTIFY destinationsChanged)

public:
    static constexpr qreal kWideFrom = 900; // 900 itself is wide

    explicit ShellState(QObject* parent = nullptr);

    static bool isWide(qreal width) { return width >= kWideFrom; }
    // "Elvane · <section>" on a wide window, "Elvane" on a narrow one, translated.
    static QString titleFor(int section, bool wide);
    // The English source labels of the three sections.
    static QString sectionLabel(int section);

    qreal width() const { return _width; }
    void setWidth(qreal width);
    int section() const { return _section; }
    void setSection(int section);
    bool wide() const { return isWide(_width); }
    QString title() const { return titleFor(_section, wide()); }
    // One map per section: label (translated), icon (an icon-font ligature) and its shortcut.
    QVariantList destinations() const;

signals:
    void widthChanged();
    void sectionChanged();
    void wideChanged();
    void titleChanged();
    void destinationsChanged();

private:
    qreal _width = 0;
    int _section = 0;
};

} // namespace elvane
