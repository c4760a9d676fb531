#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMetaProperty>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// A list model whose rows are values of one Q_GADGET type; the gadget's properties are its roles,
// by their names. A delegate takes them as required properties of the same names and types.
class GadgetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit GadgetListModel(const QMetaObject& rowType, QObject* parent = nullptr);

    int count() const { return int(_rows.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows, each a value of the row type. A list of the same length changes the rows in
    // place, so the views of the rows stay (and so do their animations).
    void setRows(QList<QVariant> rows);
    template <typename Row> void setValues(const QList<Row>& rows)
    {
        QList<QVariant> values;
        values.reserve(rows.size());
        for (const Row& row : rows)
            values.append(QVariant::fromValue(row));
        setRows(std::move(values));
    }
    template <typename Row> Row at(int row) const { return _rows.value(row).template value<Row>(); }

signals:
    void countChanged();

private:
    const QMetaObject& _rowType;
    QList<QVariant> _rows;
};

} // namespace elvane
