/*
 * Serves gadget values as model rows by mapping each role to a property index of the row type, so
 * roleNames() and data() must use the same offset from Qt::UserRole.
 */
#include "gadget_list_model.h"

namespace elvane {

GadgetListModel::GadgetListModel(const QMetaObject& rowType, QObject* parent)
    : QAbstractListModel(parent)
    , _rowType(rowType)
{
}

int GadgetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant GadgetListModel::data(const QModelIndex& index, int role) const
{
    const int property = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || property < 0 || property >= _rowType.propertyCount())
        return {};
    return _rowType.property(property).readOnGadget(_rows[index.row()].constData());
}

QHash<int, QByteArray> GadgetListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    // Starts behind inherited properties, so only those the row type declares itself get a role
    // name.
    for (int i = _rowType.propertyOffset(); i < _rowType.propertyCount(); ++i)
        names.insert(Qt::UserRole + i, _rowType.property(i).name());
    return names;
}

void GadgetListModel::setRows(QList<QVariant> rows)
{
    if (rows.size() == _rows.size()) {
        _rows = std::move(rows);
        // Naming no roles marks all of them as changed. An empty list has no first or last index
        // to report.
        if (!_rows.isEmpty())
            emit dataChanged(index(0), index(count() - 1));
        return;
    }
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

} // namespace elvane
