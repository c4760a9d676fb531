#pragma once

#include "link/nimb_place_item.h"
#include "link/nimb_shared_task.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace elvane {

class NimbApi;
class NimbClock;
class PreferencesStore;
class Messages;
class UrlLauncher;

// The last feed received for a language is kept under this prefix followed by its code; the
// date an item was closed, under the closing prefix followed by its id.
inline const QString kNimbPlacesKey = QStringLiteral("nimb.places.");
inline const QString kNimbPlacesClosedKey = QStringLiteral("nimb.places.closed.");

// The placements feed for the whole run: the items the family server publishes for this app and
// language, the ids the user closed today, and the links the items open. The family layer owns
// the one instance; the placements host (NimbPlacesHost) shows what it holds.
class NimbPlaces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The items shown now, NimbPlace values in feed order: the strips', and the one pop-up.
    Q_PROPERTY(QVariantList top READ top NOTIFY shownChanged)
    Q_PROPERTY(QVariantList bottom READ bottom NOTIFY shownChanged)
    Q_PROPERTY(bool hasPopup READ hasPopup NOTIFY shownChanged)
    Q_PROPERTY(elvane::NimbPlace popup READ popup NOTIFY shownChanged)

public:
    // Neither the store nor the launcher nor the clock nor the messages are owned; they must
    // outlive the feed. Without messages a link that nothing opens is not told.
    NimbPlaces(NimbApi& api, PreferencesStore* store, UrlLauncher& launcher, const NimbClock& clock,
        Messages* messages = nullptr, QObject* parent = nullptr);
    ~NimbPlaces() override;

    // QML's handle on the family's feed; the family keeps ownership.
    static NimbPlaces* create(QQmlEngine*, QJSEngine*);

    // The current feed, in server order.
    const QList<NimbPlace>& items() const { return _items; }
    // The ids of the items closed today.
    const QSet<QString>& closed() const { return _closed; }

    QVariantList top() const;
    QVariantList bottom() const;
    bool hasPopup() const { return !_shown.popups.isEmpty(); }
    NimbPlace popup() const { return _shown.popups.value(0); }

    // Today's date at UTC+05:30 on the family clock, as yyyy-MM-dd.
    QString today() const;

    // Once per process: the saved feed of the saved language, today's closings, then a refresh
    // of that language in the background. The language is read only here, so a language chosen
    // while the app runs changes the feed from the next start on.
    Q_INVOKABLE void start();
    // The refresh that start began, awaited; at once when there is none.
    QCoro::Task<> started() const;
    // Fetches the feed for `lang`; an answer whose "ok" is true becomes the feed and is saved.
    // True when it did.
    QCoro::Task<bool> refresh(QString lang);

    // Hides the item for the rest of today, in every view.
    Q_INVOKABLE void close(const QString& id);
    // Opens an item's link in the user's external application, when it may be opened at all.
    Q_INVOKABLE void open(const QString& address) const;
    // A countdown line now; see nimbCountdownText.
    Q_INVOKABLE QString countdownText(const QString& until, const QString& after) const;
    // Milliseconds until that line must be drawn again.
    Q_INVOKABLE int countdownWait(const QString& until) const;

signals:
    void itemsChanged();
    void closedChanged();
    void shownChanged();

private:
    void setItems(const QList<Json>& items);
    void setClosed(QSet<QString> closed);
    void updateShown();

    NimbApi& _api;
    PreferencesStore* _store;
    UrlLauncher& _launcher;
    const NimbClock& _clock;
    Messages* _messages;

    bool _started = false;
    SharedTask<bool> _refresh;
    QList<NimbPlace> _items;
    QSet<QString> _closed;
    NimbPlacesShown _shown;
};

// The feed of the app that runs.
NimbPlaces& nimbPlaces();

} // namespace elvane
