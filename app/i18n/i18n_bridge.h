#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace elvane {

// The language machinery as QML sees it. Views translate through the QML singleton `Tr`,
// whose `t` reads `lang` first so that every binding re-evaluates when the language changes.
class I18nBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(I18n)
    QML_SINGLETON
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)
    Q_PROPERTY(QString shortLabel READ shortLabel NOTIFY langChanged)
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)

public:
    explicit I18nBridge(QObject* parent = nullptr);

    QString lang() const;
    QString shortLabel() const;
    // One map per language, menu order: code, nativeName, shortLabel.
    QVariantList languages() const;

    Q_INVOKABLE QString t(const QString& text) const;
    Q_INVOKABLE void setLang(const QString& code);

signals:
    void langChanged();
};

} // namespace elvane
