/*
 * A flat list model over a copy of the candidates, with check state kept in a QSet owned elsewhere
 * and reached through a pointer, and one template flag shared by all rows. setRows() replaces
 * everything with a reset. setTemplate() and checksChanged() announce outside changes for every
 * row, while setData() edits the set itself and emits checkToggled.
 */
#include "export/ui/BatchRowsModel.h"

namespace nookly {

BatchRowsModel::BatchRowsModel(QObject *parent) : QAbstractListModel(parent) {}

void BatchRowsModel::setRows(QList<IconCandidate> candidates, QSet<QUuid> *checks, bool isTemplate)
{
    // The reset makes views drop their old indexes before the list and the set pointer are
    // swapped.
    beginResetModel();
    candidates_ = std::move(candidates);
    checks_ = checks;
    isTemplate_ = isTemplate;
    endResetModel();
}

void BatchRowsModel::setTemplate(bool isTemplate)
{
    isTemplate_ = isTemplate;
    // An empty list is skipped because index(-1) would be invalid.
    if (!candidates_.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {templateRole, Qt::DecorationRole});
}

void BatchRowsModel::checksChanged()
{
    if (!candidates_.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

int BatchRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(candidates_.size());
}

QVariant BatchRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= candidates_.size())
        return {};
    const IconCandidate &candidate = candidates_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return candidate.displayName;
    case Qt::CheckStateRole:
        // Without a set, every row reads as unchecked.
        return checks_ && checks_->contains(candidate.id) ? Qt::Checked : Qt::Unchecked;
    case templateRole:
        return isTemplate_;
    default:
        return {};
    }
}

bool BatchRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only check-state writes are accepted, and only when a set is attached and the row exists.
    if (role != Qt::CheckStateRole || !checks_ || !index.isValid() || index.row() >= candidates_.size())
        return false;
    const QUuid id = candidates_.at(index.row()).id;
    if (value.value<Qt::CheckState>() == Qt::Checked)
        checks_->insert(id);
    else
        checks_->remove(id);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    // checkToggled is emitted only for edits made here, not for checksChanged().
    Q_EMIT checkToggled();
    return true;
}

Qt::ItemFlags BatchRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Not selectable: the rows have check marks and nothing else to select.
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

} // namespace nookly
