#include "history_model.h"

#include "i18n/i18n.h"
#include "widgets/ui.h"

namespace elvane {

HistoryListModel::HistoryListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    connect(&appLang(), &ObservableValue::valueChanged, this, &HistoryListModel::reload);
}

void HistoryListModel::setHistory(History* history)
{
    if (history == _history)
        return;
    if (_history)
        disconnect(_history, nullptr, this, nullptr);
    _history = history;
    if (_history)
        connect(_history, &History::changed, this, &HistoryListModel::reload);
    emit historyChanged();
    reload();
}

void HistoryListModel::reload()
{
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
    if (_history && row >= 0 && row < count())
        _history->remove(_rows[row]);
}

void HistoryListModel::clear()
{
    if (_history)
        _history->clear();
}

} // namespace elvane
