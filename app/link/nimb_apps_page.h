#pragma once

#include "link/nimb_link.h"
#include "link/nimb_update.h"
#include "utils/gadget_list_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elvane {

// One row of the family's other apps on the apps page: a section's heading, or one app of it.
struct NimbCatalogueRow {
    Q_GADGET
    QML_VALUE_TYPE(nimbCatalogueRow)
    Q_PROPERTY(bool heading MEMBER heading)
    Q_PROPERTY(QString appId MEMBER appId)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int count MEMBER count)

public:
    bool heading = false;
    QString appId; // an app's row only
    QString emoji;
    QString title; // the section's title, translated, or the app's name
    QString text; // the section's description or the app's, translated
    int count = 0; // a heading's number of apps
};

// One row of the updates card besides this app's own: another family app's offer.
struct NimbOfferRow {
    Q_GADGET
    QML_VALUE_TYPE(nimbOfferRow)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString status MEMBER status)

public:
    QString name;
    QString status;
};

// An offer's line on the updates card: "Up to date", or "Released" and the build's date.
QString nimbOfferStatus(const std::optional<NimbUpdate>& offer);
// The profile's present fields in their fixed order, as "label: value", the label translated.
QStringList nimbProfileChips(const NimbProfile& profile);
// The family's apps other than this one, by section: each section's heading, then its apps.
QList<NimbCatalogueRow> nimbCatalogueRows(const QList<NimbApp>& apps);

// The family apps page's state: the present apps, the profile to share, the update offers and
// the catalogue, loaded when the page is made and checked again on request or when the app
// returns to the foreground. Every step drops its result once the page has closed.
class NimbAppsPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QStringList profileChips READ profileChips NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(bool canConnect READ canConnect NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool checkFailed READ checkFailed NOTIFY changed)
    Q_PROPERTY(QString selfEmoji READ selfEmoji NOTIFY changed)
    Q_PROPERTY(bool hasSelfOffer READ hasSelfOffer NOTIFY changed)
    Q_PROPERTY(QString selfStatus READ selfStatus NOTIFY changed)
    Q_PROPERTY(bool allUpToDate READ allUpToDate NOTIFY changed)
    Q_PROPERTY(bool offersNoUpdates READ offersNoUpdates NOTIFY changed)
    Q_PROPERTY(elvane::GadgetListModel* otherOffers READ otherOffers CONSTANT)
    Q_PROPERTY(elvane::GadgetListModel* catalogue READ catalogue CONSTANT)

public:
    explicit NimbAppsPageModel(QObject* parent = nullptr);

    void classBegin() override { }
    void componentComplete() override { start(); }
    // The page's start: follows the catalogue, the language and the app's return to the
    // foreground, then loads. Once; the page calls it when it is made.
    void start();

    bool loaded() const { return _present.has_value(); }
    QStringList profileChips() const { return nimbProfileChips(_profile); }
    const NimbProfile& profile() const { return _profile; }
    bool connecting() const { return _connecting; }
    bool canConnect() const { return !_connecting && !profileChips().isEmpty(); }
    bool checking() const { return _checking || !_checkedOnce; }
    // The last check could not reach the registry; any offer shown is from an earlier one.
    bool checkFailed() const { return !checking() && _checkFailed; }
    QString selfEmoji() const;
    bool hasSelfOffer() const { return _self.has_value(); }
    QString selfStatus() const;
    bool allUpToDate() const
    {
        return !checking() && !_checkFailed && !_keyless && !_self && _otherOffers.count() == 0;
    }
    // This build cannot take updates at all (it has no key to prove them by): the card says so
    // in place of "Up to date", which it could not know.
    bool offersNoUpdates() const { return !checking() && _keyless; }
    GadgetListModel* otherOffers() { return &_otherOffers; }
    GadgetListModel* catalogue() { return &_catalogue; }

    // Checks for updates again (the refresh button).
    Q_INVOKABLE void check();
    // Shares the profile with the family's other apps (the "Connect" button).
    Q_INVOKABLE void connectApps();
    // Opens a family app's web page.
    Q_INVOKABLE void openApp(const QString& appId);
    // Downloads and installs this app's offer (the "Update" button).
    Q_INVOKABLE void updateSelf();
    // The same for another app's offer, by its row on the updates card.
    Q_INVOKABLE void updateOther(int row);
    // The app came back to the foreground: a check, unless one is running.
    void resumed();

signals:
    void changed();
    // A short message for the bottom of the page, translated.
    void notice(const QString& text);

private:
    QCoro::Task<> _load();
    QCoro::Task<> _check();
    QCoro::Task<> _connect();
    QCoro::Task<> _open(NimbApp app);
    void _rebuild();

    bool _started = false;
    std::optional<QSet<QString>> _present;
    NimbProfile _profile;
    bool _connecting = false;
    bool _checking = false;
    bool _checkedOnce = false; // until the first check has ended, the card is checking
    bool _checkFailed = false;
    bool _keyless = false;
    std::optional<NimbUpdate> _self;
    QList<NimbUpdate> _others;
    GadgetListModel _otherOffers { NimbOfferRow::staticMetaObject };
    GadgetListModel _catalogue { NimbCatalogueRow::staticMetaObject };
};

// The family apps button's state: the pending-update badge and tooltip, and the start-up update
// check once the window has shown its first frame.
class NimbAppsButtonModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)

public:
    explicit NimbAppsButtonModel(QObject* parent = nullptr);

    QQuickWindow* window() const { return _window; }
    // The window whose first frame starts the check.
    void setWindow(QQuickWindow* window);
    int count() const;
    QString tooltip() const { return nimbAppsTooltip(count()); }

signals:
    void windowChanged();
    void changed();

private:
    QPointer<QQuickWindow> _window;
    bool _waiting = false;
};

} // namespace elvane
