/*
 * Presents the saved readings of the app's History as a flat list and lets a view delete, clear
 * and copy them. _rows is a copy of the History's list, taken anew by reload when History::changed
 * or the language signal fires. removeAt and clear therefore change the History, not _rows, and
 * offer an undo that restores the readings there. Titles and subtitles are translated on request,
 * which is why a language change resets the model too.
 */
#include "history_model.h"

#include <QPointer>

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "utils/clipboard.h"
#include "utils/messages.h"
#include "widgets/ui.h"

namespace elvane {

HistoryListModel::HistoryListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    connect(&appLang(), &ObservableValue::valueChanged, this, &HistoryListModel::reload);
}

void HistoryListModel::setApp(ElvaneApp* app)
{
    if (app == _app)
        return;
    // Drops the old History's connections to this model, so its changes no longer reload the list.
    // The language connection has another sender and stays.
    if (_history)
        disconnect(_history, nullptr, this, nullptr);
    _app = app;
    // _history is non-null only with an app behind it, so removeAt and clear can use _app after
    // testing _history alone.
    _history = app ? app->history() : nullptr;
    if (_history)
        connect(_history, &History::changed, this, &HistoryListModel::reload);
    emit appChanged();
    reload();
}

void HistoryListModel::reload()
{
    // Taken before _rows is replaced: a reload that leaves the number of rows the same resets the
    // model without countChanged.
    const int before = count();
    beginResetModel();
    _rows = _history ? _history->readings() : QList<SavedReadingPtr>();
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QString HistoryListModel::titleFor(const SavedReading& reading)
{
    const CastBasics& cast = reading.cast->basics();
    const QString kind = reading.cast->isTarot() ? t("Tarot") : t("Ramal / Prashna");
    return kind + " · " + t(cast.verdict) + " (" + t(cast.yesno) + ")";
}

QString HistoryListModel::subtitleFor(const SavedReading& reading)
{
    const CastBasics& cast = reading.cast->basics();
    QStringList parts { fmtIst(reading.at), t(cast.topic) };
    // A question of "  Will it rain? " adds a third part, the trimmed text in curly quotes; one
    // made of spaces adds nothing, leaving time and topic.
    const QString trimmed = cast.question.trimmed();
    if (!trimmed.isEmpty())
        parts << QStringLiteral("\u201C") + trimmed + QStringLiteral("\u201D");
    return parts.join(QStringLiteral(" · "));
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SavedReading& reading = *_rows[index.row()];
    switch (role) {
    case KindRole:
        return reading.cast->isTarot() ? QStringLiteral("tarot") : QStringLiteral("ramal");
    case TitleRole:
        return titleFor(reading);
    case TitleColorRole:
        return verdictColor(reading.cast->basics().verdict);
    case SubtitleRole:
        return subtitleFor(reading);
    case CastRole:
        return QVariant::fromValue(reading.cast);
    case TimeRole:
        return fmtIst(reading.at);
    case IconRole:
        return reading.cast->isTarot() ? QStringLiteral("style") : QStringLiteral("grain");
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    return {
        { KindRole, "kind" },
        { TitleRole, "title" },
        { TitleColorRole, "titleColor" },
        { SubtitleRole, "subtitle" },
        { CastRole, "cast" },
        { TimeRole, "time" },
        { IconRole, "kindIcon" },
    };
}

void HistoryListModel::removeAt(int row)
{
    if (!_history || row < 0 || row >= count())
        return;
    // Copied out first, because a reload triggered by the removal replaces _rows. The undo action
    // holds this copy.
    const SavedReadingPtr removed = _rows[row];
    _history->remove(removed);
    // The undo may be pressed after the History is gone; the QPointer is then null and nothing is
    // restored.
    QPointer<History> history = _history;
    _app->messages().showUndo(
        t(QStringLiteral("Reading deleted")), t(QStringLiteral("Undo")), [history, removed] {
            if (history)
                history->restore({ removed });
        });
}

void HistoryListModel::clear()
{
    if (!_history || _history->count() == 0)
        return;
    // Held before the History is emptied, so one undo gives the whole list back in a single
    // restore.
    const QList<SavedReadingPtr> removed = _history->readings();
    _history->clear();
    QPointer<History> history = _history;
    _app->messages().showUndo(
        t(QStringLiteral("All readings cleared")), t(QStringLiteral("Undo")), [history, removed] {
            if (history)
                history->restore(removed);
        });
}

QString HistoryListModel::readingTextAt(int row) const
{
    if (!_app || !_app->dataOrNull() || row < 0 || row >= count())
        return {};
    const Cast& cast = *_rows[row]->cast;
    const ElvaneData& data = _app->data();
    return cast.isTarot() ? tarotReading(cast.tarot(), data.tarotLens())
                          : ramalReading(cast.ramal(), data.ramalLens());
}

void HistoryListModel::copyAt(int row)
{
    // A non-empty text means readingTextAt found an app, so _app needs no test of its own.
    const QString text = readingTextAt(row);
    if (!text.isEmpty() && _app->clipboard().copy(text))
        _app->messages().show(t(QStringLiteral("Copied")));
}

} // namespace elvane
