#pragma once

#include "engine/elvane_data.h"
#include "store/history.h"
#include "utils/observable.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace elvane {

class PreferencesStore;

// The root of the app: owns the divination data, the readings store and the section index
// for the whole run, and hands them to every view.
class ElvaneApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(elvane::History* history READ history CONSTANT)
    Q_PROPERTY(elvane::ObservableValue* section READ section CONSTANT)
    Q_PROPERTY(QStringList ramalTopics READ ramalTopics CONSTANT)
    Q_PROPERTY(QStringList tarotTopics READ tarotTopics CONSTANT)

public:
    enum Section { Tarot = 0, Ramal = 1, MyReadings = 2 };
    Q_ENUM(Section)

    ElvaneApp(std::shared_ptr<const ElvaneData> data, PreferencesStore* preferences, QObject* parent = nullptr);
    ~ElvaneApp() override;

    // QML's handle on the one instance; the app keeps ownership.
    static ElvaneApp* create(QQmlEngine*, QJSEngine*);
    static ElvaneApp* instance();

    // Starts loading the saved readings (not awaited) and hooks up incoming family links.
    void initialise();

    const ElvaneData& data() const { return *_data; }
    History* history() { return &_history; }
    ObservableValue* section() { return &_section; }
    QStringList ramalTopics() const { return _data->ramalTopics(); }
    QStringList tarotTopics() const { return _data->tarotTopics(); }

    // The emblem on the face of the card with that English name.
    Q_INVOKABLE static QString emblemFor(const QString& cardName);

    // Sets the shown section; family links call this through the hook-up.
    void showSection(int index);

private:
    std::shared_ptr<const ElvaneData> _data;
    History _history;
    ObservableValue _section { 0 };
};

} // namespace elvane
