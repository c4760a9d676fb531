#pragma once

#include "store/history.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// The rows of My readings, newest first, in the current language.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elvane::History* history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        TitleColorRole,
        SubtitleRole,
        CastRole,
        TimeRole,
        IconRole
    };

    explicit HistoryListModel(QObject* parent = nullptr);

    History* history() const { return _history; }
    void setHistory(History* history);
    int count() const { return int(_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Removes the entry shown in that row: that very entry, even when others look the same.
    Q_INVOKABLE void removeAt(int row);
    Q_INVOKABLE void clear();

    static QString titleFor(const SavedReading& reading);
    static QString subtitleFor(const SavedReading& reading);

signals:
    void historyChanged();
    void countChanged();

private:
    void reload();

    History* _history = nullptr;
    QList<SavedReadingPtr> _rows;
};

} // namespace elvane
