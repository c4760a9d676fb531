/*
 * Hands a reading's report to the app's ReportService and publishes the outcome as properties. A
 * change of kind, cast or language runs refreshKey, and a new key clears the outcome and raises
 * _generation. open builds the report and starts the coroutine _open, which carries the generation
 * it began with and writes its result only while that is still current. The path it stores is what
 * openSaved and showSavedInFolder act on.
 */
#include "razivud_edit.h"

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "link/url_launcher.h"
#include "report/report_service.h"
#include "utils/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace elvane {

RazivudButtonState::RazivudButtonState(QObject* parent)
    : QObject(parent)
{
    connect(&appLang(), &ObservableValue::valueChanged, this, &RazivudButtonState::refreshKey);
}

void RazivudButtonState::setApp(ElvaneApp* app)
{
    if (app == _app)
        return;
    _app = app;
    emit appChanged();
}

void RazivudButtonState::setKind(const QString& kind)
{
    if (kind == _kind)
        return;
    _kind = kind;
    emit kindChanged();
    refreshKey();
}

void RazivudButtonState::setCast(const QVariant& cast)
{
    setCast(cast.value<CastPtr>());
}

void RazivudButtonState::setCast(CastPtr cast)
{
    if (cast == _cast)
        return;
    _cast = std::move(cast);
    emit castChanged();
    refreshKey();
}

std::optional<ElvaneRazivud> RazivudButtonState::report() const
{
    if (!_cast || !_app || !_app->dataOrNull())
        return std::nullopt;
    return ElvaneRazivud::build(_kind, *_cast, _app->data());
}

void RazivudButtonState::refreshKey()
{
    // The key hashes the cast's JSON text, so another CastPtr with equal content gives the same
    // key and keeps the message and saved path.
    const QString key = _cast ? reportKey(_kind, *_cast, appLang().toText()) : QString();
    if (key == _key)
        return;
    _key = key;
    // Another reading or language: the button starts again, and a report still being made
    // for the previous key no longer speaks to this one.
    ++_generation;
    setBusy(false);
    setMessage({});
    emit keyChanged();
}

void RazivudButtonState::open()
{
    if (_busy)
        return;
    auto made = report();
    if (!made)
        return;
    setBusy(true);
    // No path is passed, so the path of the previous report is cleared along with its message.
    setMessage(t(QStringLiteral("Making the report…")));
    _open(std::move(*made), _generation); // not awaited: the state follows it through busy
}

QCoro::Task<> RazivudButtonState::_open(ElvaneRazivud report, quint64 generation)
{
    if (!_app)
        co_return;
    ReportService& service = _app->reports();
    // The button may be destroyed while the service works, so self must be tested before any
    // member, _generation included, is read.
    QPointer<RazivudButtonState> self(this);
    const ReportResult result = co_await service.deliver(report.document, report.fileName);
    if (!self || generation != _generation)
        co_return;
    if (result.ok) {
        // The message shows the path with native separators; the second argument keeps it as the
        // service gave it, for QUrl::fromLocalFile.
        setMessage(fill(t(QStringLiteral("Report saved to {path}")),
                       { { "path", QDir::toNativeSeparators(result.path) } }),
            result.path);
        if (!result.opened)
            _app->messages().show(
                cannotOpenText(QUrl::fromLocalFile(result.path)), {}, {}, std::chrono::milliseconds(6000));
    } else
        setMessage(fill(
            t(QStringLiteral("The report could not be made: {reason}")), { { "reason", result.reason } }));
    setBusy(false);
}

void RazivudButtonState::setBusy(bool busy)
{
    if (busy == _busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void RazivudButtonState::openSaved()
{
    if (_app && !_savedPath.isEmpty())
        openOrTell(_app->launcher(), _app->messages(), QUrl::fromLocalFile(_savedPath));
}

void RazivudButtonState::showSavedInFolder()
{
    if (_app && !_savedPath.isEmpty())
        openOrTell(
            _app->launcher(), _app->messages(), QUrl::fromLocalFile(QFileInfo(_savedPath).absolutePath()));
}

void RazivudButtonState::setMessage(const QString& message, const QString& savedPath)
{
    // message and savedPath share one notify signal, so a change in either must emit it.
    if (message == _message && savedPath == _savedPath)
        return;
    _message = message;
    _savedPath = savedPath;
    emit messageChanged();
}

} // namespace elvane
