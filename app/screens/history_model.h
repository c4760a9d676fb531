#pragma once

#include "store/history.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace elvane {

class ElvaneApp;

// The rows of My readings, newest first, in the current language, and what a row offers: open,
// copy, delete (with an undo), and clearing all (with an undo).
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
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

    ElvaneApp* app() const { return _app; }
    void setApp(ElvaneApp* app);
    int count() const { return int(_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Removes the entry shown in that row: that very entry, even when others look the same. The
    // snack bar then offers to undo it.
    Q_INVOKABLE void removeAt(int row);
    // Removes every entry; the snack bar offers to undo it.
    Q_INVOKABLE void clear();
    // Puts the reading of that row on the clipboard: its paragraph in the current language.
    Q_INVOKABLE void copyAt(int row);
    // The paragraph of that row's reading in the current language.
    QString readingTextAt(int row) const;

    static QString titleFor(const SavedReading& reading);
    static QString subtitleFor(const SavedReading& reading);

signals:
    void appChanged();
    void countChanged();

private:
    void reload();

    ElvaneApp* _app = nullptr;
    History* _history = nullptr;
    QList<SavedReadingPtr> _rows;
};

} // namespace elvane
