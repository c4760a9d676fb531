/*
 * Drives the family apps page and its button, turning the catalogue, the shared profile and the
 * update offers into translated rows and status lines. The page model starts once, shows the
 * catalogue it already has, then loads the present apps and the profile before its first update
 * check. A finished load or check stores its results in members, and one rebuild refills both list
 * models and signals the change. Coroutines outlive the call that started them, so each holds a
 * guarded pointer to the model and tests it after waiting, before touching any member. Page and
 * button share the pending-update count, which the page sets and the button reads.
 */
#include "nimb_apps_page.h"

#include "i18n/i18n.h"
#include "link/nimb_apps.h"
#include "link/nimb_link_text.h"
#include "link/nimb_registry.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace elvane {

QString nimbOfferStatus(const std::optional<NimbUpdate>& offer)
{
    if (!offer)
        return rt(QStringLiteral("Up to date"));
    return rt(QStringLiteral("Released")) + QLatin1Char(' ') + nimbBuildDate(offer->build);
}

// Blank values are skipped, but a kept value is shown untrimmed. An empty result also makes
// canConnect() false, so a profile of blanks cannot be shared.
QStringList nimbProfileChips(const NimbProfile& profile)
{
    QStringList chips;
    for (const auto& field : nimbProfileFields()) {
        const QString value = profile.value(QString::fromLatin1(field.key));
        if (!value.trimmed().isEmpty())
            chips << rt(QString::fromUtf8(field.label)) + QStringLiteral(": ") + value;
    }
    return chips;
}

QList<NimbCatalogueRow> nimbCatalogueRows(const QList<NimbApp>& apps)
{
    // This app is taken out before grouping, not after, so heading counts leave it out and a
    // section holding nothing else gets no heading. A section with this app and two others shows a
    // count of 2.
    QList<NimbApp> others;
    for (const auto& app : apps) {
        if (app.id != kNimbAppId)
            others << app;
    }
    QList<NimbCatalogueRow> rows;
    for (const auto& [section, inSection] : nimbBySection(others)) {
        rows << NimbCatalogueRow { true, {}, section.emoji, rt(section.title), rt(section.description),
            int(inSection.size()) };
        for (const auto& app : inSection)
            rows << NimbCatalogueRow { false, app.id, app.emoji, app.name, nimbAbout(app), 0 };
    }
    return rows;
}

NimbAppsPageModel::NimbAppsPageModel(QObject* parent)
    : QObject(parent)
{
}

void NimbAppsPageModel::start()
{
    if (_started)
        return;
    // Set before connecting, because a second pass would double every connection and load again.
    _started = true;
    connect(&nimbRegistryVersion(), &ObservableValue::valueChanged, this, &NimbAppsPageModel::_rebuild);
    // Rows hold text that is already translated, so a language change has to build them anew.
    connect(&appLang(), &ObservableValue::valueChanged, this, &NimbAppsPageModel::_rebuild);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            resumed();
    });
    _rebuild();
    _load();
}

QString NimbAppsPageModel::selfStatus() const
{
    if (_self)
        return nimbOfferStatus(_self); // an offer found before stays true while checking again
    if (checking())
        return rt(QStringLiteral("Checking…"));
    // From here on a check has ended and there is no offer. Having no key is reported ahead of a
    // failed check, and the last return can only give "Up to date".
    if (_keyless)
        return rt(QStringLiteral("This version offers no updates"));
    if (_checkFailed)
        return rt(QStringLiteral("Could not check for updates"));
    return nimbOfferStatus(_self);
}

QString NimbAppsPageModel::selfEmoji() const
{
    const auto self = nimbAppById(kNimbAppId);
    return self ? self->emoji : QString();
}

void NimbAppsPageModel::check()
{
    _check();
}

void NimbAppsPageModel::resumed()
{
    if (_started && !_checking)
        _check();
}

// A second press during sharing does nothing, since _connect raises its flag before it first
// waits.
void NimbAppsPageModel::connectApps()
{
    if (canConnect())
        _connect();
}

void NimbAppsPageModel::openApp(const QString& appId)
{
    for (const auto& app : nimbApps()) {
        if (app.id == appId) {
            _open(app);
            return;
        }
    }
}

void NimbAppsPageModel::updateSelf()
{
    if (_self)
        runNimbUpdate(this, *_self);
}

void NimbAppsPageModel::updateOther(int row)
{
    // The row counts only the offers that _rebuild lists, so the filter and order here must match
    // the ones there. With offers A, B and C where only A has `install` set, row 0 is B, row 1 is
    // C and row 2 is ignored.
    QList<NimbUpdate> listed;
    for (const auto& offer : _others) {
        if (!offer.install)
            listed << offer;
    }
    if (row >= 0 && row < listed.size())
        runNimbUpdate(this, listed[row]);
}

void NimbAppsPageModel::_rebuild()
{
    _catalogue.setValues(nimbCatalogueRows(nimbApps()));
    QList<NimbOfferRow> offers;
    for (const auto& offer : _others) {
        if (!offer.install)
            offers << NimbOfferRow { offer.appEntry.name, nimbOfferStatus(offer) };
    }
    _otherOffers.setValues(offers);
    emit changed();
}

QCoro::Task<> NimbAppsPageModel::_load()
{
    const QPointer<NimbAppsPageModel> shown(this);
    const QSet<QString> present = co_await installedNimbApps();
    NimbProfile profile = co_await loadNimbProfile();
    if (!shown)
        co_return;
    const NimbProfile own = nimbProfileOf();
    // This app's own non-blank values win over the loaded ones; a blank one leaves the loaded
    // value standing.
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        if (!it.value().trimmed().isEmpty())
            profile.insert(it.key(), it.value());
    }
    // Giving this a value, even an empty set, is what turns loaded() true.
    _present = present;
    _profile = std::move(profile);
    _rebuild();
    _check();
}

QCoro::Task<> NimbAppsPageModel::_check()
{
    const QPointer<NimbAppsPageModel> shown(this);
    _checking = true;
    emit changed();
    NimbSelfCheck self;
    try {
        self = co_await nimbCheckSelfUpdate(true);
    } catch (const std::exception&) {
        // A malformed registry entry: the card leaves its checking state and keeps what it had,
        // but does not claim to have checked.
        if (shown) {
            _checking = false;
            // Needed here too: checking() stays true until a first check has ended, even a failed
            // one.
            _checkedOnce = true;
            _checkFailed = true;
            emit changed();
        }
        co_return;
    }
    const QList<NimbUpdate> others = co_await nimbOtherUpdates();
    const QSet<QString> present = co_await installedNimbApps();
    if (!shown)
        co_return; // closed: its results go nowhere, the count included
    _checking = false;
    _checkedOnce = true;
    _checkFailed = !self.fetched;
    _keyless = self.keyless;
    _present = present;
    if (self.fetched) {
        // Without a fresh registry the offers and the count stay as the last check left them.
        nimbUpdateCount().setValue(nimbPendingCount(self.offer, others));
        _self = self.offer;
        _others = others;
    }
    _rebuild();
}

QCoro::Task<> NimbAppsPageModel::_connect()
{
    const QPointer<NimbAppsPageModel> shown(this);
    _connecting = true;
    emit changed();
    const int others = co_await shareNimbProfile(_profile);
    if (!shown)
        co_return;
    _connecting = false;
    emit changed();
    emit notice(others < 1
            ? rt(QStringLiteral("No other TALVEN app to connect yet."))
            : rt(QStringLiteral("Connected — your other TALVEN apps now have these details.")));
}

// The app is taken by value so that the coroutine owns its copy while it waits, whatever happens
// to the catalogue list meanwhile.
QCoro::Task<> NimbAppsPageModel::_open(NimbApp app)
{
    const QPointer<NimbAppsPageModel> shown(this);
    const bool opened = co_await openNimbApp(app);
    if (shown && !opened)
        emit notice(rt(QStringLiteral("Could not open it.")));
}

NimbAppsButtonModel::NimbAppsButtonModel(QObject* parent)
    : QObject(parent)
{
    connect(&nimbUpdateCount(), &ObservableValue::valueChanged, this, &NimbAppsButtonModel::changed);
    connect(&appLang(), &ObservableValue::valueChanged, this, &NimbAppsButtonModel::changed);
}

int NimbAppsButtonModel::count() const
{
    return nimbUpdateCount().toInt();
}

void NimbAppsButtonModel::setWindow(QQuickWindow* window)
{
    if (window == _window)
        return;
    _window = window;
    emit windowChanged();
    if (!window || _waiting)
        return;
    // Never cleared, so one model starts at most one check this way, and a later window only
    // replaces the stored pointer. A null window returns above without using up that chance.
    _waiting = true;
    // The check waits for the first frame, so it never holds up the window's first showing.
    // Queued: the frame may be reported from the render thread.
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { nimbCheckForUpdates(QPointer<QObject>(this)); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update(); // a frame is due even when the window has nothing new to draw
}

} // namespace elvane
