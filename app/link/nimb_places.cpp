#include "nimb_places.h"

#include "link/nimb_api.h"
#include "link/nimb_clock.h"
#include "link/nimb_family.h"
#include "link/url_launcher.h"
#include "utils/preferences.h"

#include <QPointer>
#include <QQmlEngine>

namespace elvane {

using namespace std::chrono_literals;

namespace {

QVariantList valuesOf(const QList<NimbPlace>& places)
{
    QVariantList values;
    values.reserve(places.size());
    for (const NimbPlace& place : places)
        values.append(QVariant::fromValue(place));
    return values;
}

} // namespace

NimbPlaces::NimbPlaces(NimbApi& api, PreferencesStore* store, UrlLauncher& launcher, const NimbClock& clock,
    Messages* messages, QObject* parent)
    : QObject(parent)
    , _api(api)
    , _store(store)
    , _launcher(launcher)
    , _clock(clock)
    , _messages(messages)
{
}

NimbPlaces::~NimbPlaces() = default;

NimbPlaces* NimbPlaces::create(QQmlEngine*, QJSEngine*)
{
    NimbPlaces* places = &nimbPlaces();
    // QML would otherwise own what create() returns and delete the family's object along with the
    // engine.
    QQmlEngine::setObjectOwnership(places, QQmlEngine::CppOwnership);
    return places;
}

QVariantList NimbPlaces::top() const
{
    return valuesOf(_shown.top);
}

QVariantList NimbPlaces::bottom() const
{
    return valuesOf(_shown.bottom);
}

QString NimbPlaces::today() const
{
    return nimbToday(_clock.nowMs());
}

void NimbPlaces::start()
{
    if (_started)
        return;
    // Set before the store is looked at, so a start without a store is not tried again later.
    _started = true;
    if (!_store)
        return;
    const QString lang = _store->text(QStringLiteral("app_lang")).value_or(QStringLiteral("en"));
    if (const auto saved = _store->text(kNimbPlacesKey + lang)) {
        if (const auto value = parseJson(saved->toUtf8(), jsonLimits::placements))
            setItems(_list(*value));
    }
    const QString day = today();
    QSet<QString> closed;
    for (const QString& key : _store->keys()) {
        // A closing needs no clean-up to expire: one stored on an earlier day no longer equals
        // `day`, and its item returns.
        if (key.startsWith(kNimbPlacesClosedKey) && _store->text(key) == day)
            closed.insert(key.mid(kNimbPlacesClosedKey.size()));
    }
    setClosed(std::move(closed));
    // Begun last, so that fetched items replace the saved ones and not the reverse.
    _refresh = SharedTask<bool>::start(refresh(lang));
}

QCoro::Task<> NimbPlaces::started() const
{
    // join() reads the shared state unchecked, so a task that was never started must not reach it.
    if (_refresh.isStarted())
        co_await _refresh.join();
}

QCoro::Task<bool> NimbPlaces::refresh(QString lang)
{
    const QPointer<NimbPlaces> self(this);
    const QUrl url = _api.url(QStringLiteral("/api/v1/apps/placements"),
        { { QStringLiteral("app"), kNimbAppId }, { QStringLiteral("lang"), lang } });
    const auto answer = co_await _api.fetchJson(url, 8s, nimbIsObject, jsonLimits::placements);
    if (!self || !answer) // the app may have ended meanwhile
        co_return false;
    const Json& ok = member(answer->value, "ok");
    // get() throws on another type, so an "ok" of 1 or "true" is refused before it is read.
    if (!ok.is_boolean() || !ok.get<bool>())
        co_return false;
    const Json& items = member(answer->value, "items");
    setItems(_list(items));
    if (_store)
        _store->setText(kNimbPlacesKey + lang, QString::fromStdString(items.dump()));
    co_return true;
}

void NimbPlaces::close(const QString& id)
{
    // Changed in a copy: setClosed() compares with _closed and would see no difference in an
    // edited member.
    QSet<QString> closed = _closed;
    closed.insert(id);
    setClosed(std::move(closed));
    // Without the stored date the item stays hidden only until the app ends.
    if (_store)
        _store->setText(kNimbPlacesClosedKey + id, today());
}

void NimbPlaces::open(const QString& address) const
{
    const auto url = nimbLinkToOpen(address);
    if (!url)
        return;
    if (_messages)
        openOrTell(_launcher, *_messages, *url);
    else
        _launcher.open(*url);
}

QString NimbPlaces::countdownText(const QString& until, const QString& after) const
{
    return nimbCountdownText(until, after, _clock.nowMs());
}

int NimbPlaces::countdownWait(const QString& until) const
{
    return int(nimbCountdownWait(until, _clock.nowMs()));
}

void NimbPlaces::setItems(const QList<Json>& items)
{
    _items.clear();
    _items.reserve(items.size());
    for (const Json& item : items)
        _items.append(NimbPlace::from(item));
    // Slots run directly by this signal still read the old strips; the new ones come with
    // shownChanged.
    emit itemsChanged();
    updateShown();
}

void NimbPlaces::setClosed(QSet<QString> closed)
{
    if (closed == _closed)
        return;
    _closed = std::move(closed);
    emit closedChanged();
    updateShown();
}

void NimbPlaces::updateShown()
{
    _shown = nimbPlacesShown(_items, _closed);
    emit shownChanged();
}

NimbPlaces& nimbPlaces()
{
    return nimbFamily().places();
}

} // namespace elvane
